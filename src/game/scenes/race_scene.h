#pragma once
// The race scenes "SecondMode" and "SecondModeTrial" (a trial run of the locked mode, which writes
// no markers and unlocks nothing): camera, light, sky, the played race level's track with its
// grid, paths and zones, the player's and the opponents' cars, the race manager and the HUD with
// the starting lights and every shared panel.
#include "engine/core/world.h"

namespace velmora::game::scenes {

inline constexpr const char* kRaceScene = "SecondMode";
inline constexpr const char* kRaceTrialScene = "SecondModeTrial";
inline constexpr int kRaceBuildIndex = 3;
inline constexpr int kRaceTrialBuildIndex = 4;

void registerRaceScenes(engine::core::World& world);
void buildRaceScene(engine::core::World& world, bool trial);

}  // namespace velmora::game::scenes
