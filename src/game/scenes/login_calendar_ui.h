#pragma once
// The menu's login calendar: seven day cards with their rewards, today's highlight and the
// claimed marks, the two claim buttons and the close button, on a popup the menu made.
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/menu/main_menu_manager.h"

namespace velmora::game::scenes {

// Fills `popup` (a popup panel with its child "Card") and hands it to the menu as uiLogin7Day.
void buildLoginCalendar(engine::core::World& world, engine::core::GameObject& popup, menu::MainMenuManager& m);

}  // namespace velmora::game::scenes
