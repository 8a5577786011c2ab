#pragma once
// The garage of the main menu: the 3D stand (orbit camera, light, turntable, the car spot and
// the 18 car templates with their paint), the cars' prices, videos, stat bars and colours from
// the car files, and the garage panel with every button wired to the menu's garage operations.
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/menu/main_menu_manager.h"

namespace velmora::game::scenes {

// Builds the garage under `canvas` (the panel MainMenuCar starts hidden) and fills m's garage
// fields; `m` must outlive the scene's buttons (it is the menu scene's controller).
void buildGarage(engine::core::World& world, engine::core::GameObject& canvas, menu::MainMenuManager& m);

}  // namespace velmora::game::scenes
