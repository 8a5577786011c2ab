#pragma once
// The stunt run's own screens on top of the shared ones: the skip button and the first-play
// tutorial in the mode's HUD layer; the mode-unlock and old-car dialogues, the garage advert and
// the hint at the level's start in its popup layer.
#include "engine/core/world.h"
#include "game/scenes/level_run_ui.h"
#include "game/stunt/ingame_manager.h"

namespace velmora::game::scenes {

// Builds the stunt's widgets in the layers buildLevelRunUi returned and fills the run's fields.
void buildStuntUi(engine::core::World& world, const LevelRunUi& ui, level::IngameManager& m);

}  // namespace velmora::game::scenes
