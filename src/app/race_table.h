#pragma once
// The autopilot over the race levels, headless with a fixed seed on a scratch save folder: each
// listed (level, car) race with the player's car driven by the autopilot, then each level with
// the opponents racing alone. Prints level, car, result, the player's time, the first
// opponent's time and the lives used; returns whether every race was won in time and every
// opponent reached the finish.
#include <iosfwd>
#include <utility>
#include <vector>

#include "app/game_app.h"

namespace velmora::app {

struct RaceTableRun {
  int level = 1;
  int car = 10;
};

// Car 10 on every level and car 0 on levels 1-3.
std::vector<RaceTableRun> fullRaceTable(const AppOptions& options);
bool runRaceTable(const AppOptions& options, const std::vector<RaceTableRun>& runs, std::ostream& out);

}  // namespace velmora::app
