#pragma once
// The start-up scene (build index 0): the game's title over a loading bar, the privacy notice
// on a first launch, the start-up rate popup on a later one and a cross-promotion button.
// After a fixed wait it gives way to the main menu.
#include "engine/core/world.h"

namespace velmora::game::scenes {

inline constexpr const char* kSplashSceneName = "Splash";
inline constexpr int kSplashBuildIndex = 0;

// Registers the "Splash" scene with the world at build index 0.
void registerSplashScene(engine::core::World& world);

}  // namespace velmora::game::scenes
