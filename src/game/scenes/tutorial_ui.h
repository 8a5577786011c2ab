#pragma once
// The stunt scene's first-play tutorial: captions for the control scheme the player chose (and
// the keys on the desktop), arrows at the controls they name, the next button, and a greeting.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"

namespace velmora::game::scenes {

// Builds the tutorial over the HUD (inactive until the level run shows it) and returns the
// objects the run shows after its intro while the tutorial has not been seen.
std::vector<engine::core::Ref<engine::core::GameObject>> buildTutorial(engine::core::World& world,
                                                                       engine::core::GameObject& canvasObj);

}  // namespace velmora::game::scenes
