#pragma once
// Design checks of a derby arena that loads: every pick-up place (health, coin spots, rocket
// places) keeps clear of every start, which is also where the player's car comes back after a
// fall, so nobody collects a pick-up by starting or by falling out. The level checker reports
// these as errors; the game itself only needs an arena that loads.
#include <vector>

#include "game/level/data/derby_level_data.h"
#include "game/level/data/level_review.h"

namespace velmora::game::level {

// A car standing on a start reaches this far (its half length and a pick-up's half width, with
// room to turn), measured flat.
inline constexpr float kPickUpClearOfStartMetres = 6.0f;

std::vector<LevelProblem> reviewDerbyLevel(const DerbyLevelData& level);

}  // namespace velmora::game::level
