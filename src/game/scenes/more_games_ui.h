#pragma once
// The main menu's cross-promotion panels and the face of a promotion button. The menu's own
// buttons open the panels; PopMoreGame hides them at start and whenever the menu moves on.
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "game/scenes/ui_builder.h"

namespace velmora::game::scenes {

// Builds the PopMoreGame object under canvas with its panels moreGame1..4, each holding a
// store button btn_mg1..4 and a close button btnCloseMoreGame1..4; returns the PopMoreGame object.
engine::core::GameObject& buildPopMoreGame(engine::core::World& world, engine::core::GameObject& canvas);

// A captioned button face with no click handler yet: MoreGame and PopMoreGame wire it at start
// to the store page of the game it promotes.
engine::ui::Image& buildPromotionButton(engine::core::World& world, const std::string& name,
                                        engine::core::GameObject& parent, const std::string& caption,
                                        const ui_build::Place& place);

}  // namespace velmora::game::scenes
