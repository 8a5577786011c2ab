#pragma once
// The stunt scene "Game": camera, light, sky, the played level's track, the car templates, the
// stunt manager and the HUD with every panel, text and button, under the names scripts and saved
// data use.
#include "engine/core/world.h"

namespace velmora::game::scenes {

inline constexpr const char* kGameScene = "Game";
inline constexpr int kGameBuildIndex = 2;

void registerGameScene(engine::core::World& world);
void buildGameScene(engine::core::World& world);

}  // namespace velmora::game::scenes
