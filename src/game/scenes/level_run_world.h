#pragma once
// The 3D frame every level run stands in: the camera that follows the player's car, the sun,
// the skies to pick from, and the car templates made into the player's car.
#include <functional>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/level/run/level_run_manager.h"

namespace velmora::game::scenes {

// The main camera with its chase camera, the sun and the render settings with every sky; fills
// the run's chaseCamera and Skyboxes. Returns the camera object.
engine::core::GameObject& buildRunCamera(engine::core::World& world, level::LevelRunManager& run);

// Each car template made the player's car: named "Player" and tagged so, driven by the keys (and
// the autopilot when asked), with its engine sound; `addModeParts` adds the mode's own car
// components (the stunt's contacts, the race's respawns). Fills the run's PlayerVehicles.
void addPlayerVehicles(engine::core::World& world, level::LevelRunManager& run,
                       std::vector<engine::core::Template> cars,
                       std::function<void(engine::core::GameObject&)> addModeParts);

}  // namespace velmora::game::scenes
