#pragma once
// The menu's daily-mission popup: four rows (what to do, progress, reward, collect) and the
// close button, on a popup the menu made.
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/menu/ui_manager.h"

namespace velmora::game::scenes {

// Fills `popup` (a popup panel with its child "Card") and hands it to the reward panel.
void buildDailyMission(engine::core::World& world, engine::core::GameObject& popup, menu::UIManager& u);

}  // namespace velmora::game::scenes
