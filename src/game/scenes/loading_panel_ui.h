#pragma once
// The full-screen loading panel of the menu and the play scenes: its text, a spinning wheel and
// the scrolling fire along the card's foot.
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace velmora::game::scenes {

// Builds the panel (inactive) under `parent` and returns it.
engine::core::GameObject& buildLoadingPanel(engine::core::World& world, const std::string& name,
                                            engine::core::GameObject& parent);

}  // namespace velmora::game::scenes
