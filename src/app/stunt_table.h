#pragma once
// The stunt levels proven headless with a fixed seed, on a scratch save folder: the autopilot
// with every car on every level (but the cars the game slows there on purpose), then the
// keyboard bot with car 0 on levels 1-5. Prints level, car, driver, time used, coins, lives used
// and the result; returns whether every run finished within its time limit.
#include <iosfwd>

#include "app/game_app.h"

namespace velmora::app {

// The short table (the sanitizer pass's): car 6 on every level, the cars that once failed on the
// levels they failed (car 0 on 1-3, car 1 on 1, 2, 3 and 5, car 15 on 11), then the keyboard bot.
bool runStuntTable(const AppOptions& options, std::ostream& out, bool shortTable = false);
// The autopilot drives stunt level 1 with car 0 on a scratch store; prints one result line.
bool runStuntDemo(const AppOptions& options, std::ostream& out);

}  // namespace velmora::app
