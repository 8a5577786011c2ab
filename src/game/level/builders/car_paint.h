#pragma once
// The player's paint of each car number for the app run. The garage tints the car's material;
// every scene that draws that car for the player (the menu's stand, the garage, each mode's
// player car) draws its body with the same material, so the tint a player chose is the paint
// they drive. It is not saved: a new run of the app starts each car in its own colour.
#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/render/material.h"

namespace velmora::game::level {

// The body material of car `carNumber`; made on first use in `ownColour` (the car's own body
// colour), the same material on every later call of the run.
engine::render::SharedMaterial playerCarPaint(int carNumber, glm::vec4 ownColour);

// Swaps the paint of a car built from a car template (its body object's material and every part
// sharing it) for playerCarPaint(carNumber, that paint's colour). Other parts keep theirs.
void paintAsPlayerCar(engine::core::GameObject& carRoot, int carNumber);

}  // namespace velmora::game::level
