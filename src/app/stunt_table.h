#pragma once
// The autopilot over the stunt levels: car 6 on every level, car 0 on levels 1-3, headless with
// a fixed seed, on a scratch save folder. Prints level, car, time used, coins, lives used and
// the result; returns whether every run finished within its time limit.
#include <iosfwd>

#include "app/game_app.h"

namespace velmora::app {

bool runStuntTable(const AppOptions& options, std::ostream& out);
// The autopilot drives stunt level 1 with car 0 on a scratch store; prints one result line.
bool runStuntDemo(const AppOptions& options, std::ostream& out);

}  // namespace velmora::app
