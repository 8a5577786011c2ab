#pragma once
// What every mode's level record has: the object the run shows when the level is played, and
// the level's time limit. The stunt, race and derby records derive from it with their own data.
#include "engine/core/component.h"
#include "game/level/data/level_data.h"
#include "game/state/medal_times.h"

namespace velmora::game::level {

class LevelRecord : public engine::core::Component {
 public:
  float LevelTimer = kDefaultLevelTimer;  // seconds
  state::MedalTimes medals;               // the times the complete panel's medal is earned against
};

}  // namespace velmora::game::level
