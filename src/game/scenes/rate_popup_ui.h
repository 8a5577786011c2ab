#pragma once
// The rate popup's widgets, the same in the play scenes and the menu: the question in its two
// forms, five star buttons, the thank-you page and a close button, wired to the popup's owner.
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/ui/rate_popup_host.h"

namespace velmora::game::scenes {

// Builds "popRate" (hidden) under the canvas and fills the owner's popup fields.
engine::core::GameObject& buildRatePopup(engine::core::World& world, engine::core::GameObject& canvas,
                                         level::RatePopupHost& owner);

}  // namespace velmora::game::scenes
