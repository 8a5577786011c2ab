#pragma once
// The derby arenas proven headless with a fixed seed, on a scratch save folder: the derby
// autopilot with car 10 on every arena and car 0 on arenas 1-3. Prints level, car, result, time
// used, opponents wrecked by ram / rocket / fall, health left and chances used; returns whether
// every run was won within its time limit.
#include <iosfwd>

#include "app/game_app.h"

namespace velmora::app {

bool runDerbyTable(const AppOptions& options, std::ostream& out);

}  // namespace velmora::app
