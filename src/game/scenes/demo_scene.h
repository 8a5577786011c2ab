#pragma once
// "Demo": a closed practice track of several hundred pieces, a car that drives itself (or by the
// arrow keys and WASD when a window gives it keys), a chase camera, a sky, and a small HUD with
// a panel, a filling speed bar and a button that changes the sky. The windowed game, its smoke
// test and the render benchmark all use it.
#include "engine/core/world.h"

namespace velmora::game::scenes {

inline constexpr const char* kDemoSceneName = "Demo";
// After the game's own scenes, out of the way of the menu's build indices.
inline constexpr int kDemoBuildIndex = 99;

// Registers the "Demo" scene with the world (replacing an earlier registration).
void registerDemoScene(engine::core::World& world);

}  // namespace velmora::game::scenes
