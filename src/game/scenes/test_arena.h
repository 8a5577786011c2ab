#pragma once
// The test arena: flat ground inside four walls, a loop of points, the player's car (driven by
// the autopilot when it is on) and one computer car that chases it. For trying the physics and
// the drivers headless: velmora --headless --autopilot --script with `scene TestArena`.
#include "engine/core/world.h"

namespace velmora::game::scenes {

inline constexpr const char* kTestArenaScene = "TestArena";

// Registers the scene "TestArena" (no build index: only scripts and the command line load it).
void registerTestArena(engine::core::World& world);

// Builds the arena into the world now (the scene's builder).
void buildTestArena(engine::core::World& world);

}  // namespace velmora::game::scenes
