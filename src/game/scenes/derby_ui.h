#pragma once
// The derby run's own screens on top of the shared ones: the floating health panels over the
// opponents, the counts, the health bar, the rocket button, the markers of the cars out of view
// and the hit flash in the mode's HUD layer; the starting and out-of-rockets popups in its popup
// layer. The online match adds its own parts (derby_online_ui.h) on top of these.
#include "engine/core/world.h"
#include "game/derby/derby_mode_igm.h"
#include "game/level/hud/ui_game_play.h"
#include "game/scenes/level_run_ui.h"

namespace velmora::game::scenes {

// Builds the derby's widgets in the layers buildLevelRunUi returned and fills the run's fields,
// the floating panel's template (`position`) included. The run's camera is built before.
void buildDerbyUi(engine::core::World& world, const LevelRunUi& ui, derby::DerbyModeIGM& m, level::UIGamePlay& hud);

}  // namespace velmora::game::scenes
