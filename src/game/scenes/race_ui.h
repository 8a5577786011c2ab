#pragma once
// The race run's own screens on top of the shared ones: the starting lights and the place under
// the clock in the mode's HUD layer, the fail panel's reason line, and the driving buttons the
// race hides on arrival.
#include "engine/core/world.h"
#include "game/race/race_mode_igm.h"
#include "game/scenes/level_run_ui.h"

namespace velmora::game::scenes {

// Builds the race's widgets on the screens buildLevelRunUi built and fills the run's fields.
void buildRaceUi(engine::core::World& world, const LevelRunUi& ui, race::RaceModeIGM& m);

}  // namespace velmora::game::scenes
