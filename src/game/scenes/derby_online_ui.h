#pragma once
// The online derby's own screen parts: the leaderboard and its rows, the joining overlay, the
// out-of-arena warning, the player's car picture, the rank on the result panel, and the closing
// box around the played arena.
#include "engine/core/world.h"
#include "game/derby/derby_mode_online_manager.h"
#include "game/level/data/derby_level_data.h"
#include "game/scenes/level_run_ui.h"

namespace velmora::game::scenes {

void buildOnlineDerbyUi(engine::core::World& world, const LevelRunUi& ui, derby::DerbyModeOnlineManager& m);
// The closing box over the arena's paths and starts, its trigger the safe zone.
void buildClosingBox(engine::core::World& world, const level::DerbyLevelData& level, derby::DerbyModeOnlineManager& m);

}  // namespace velmora::game::scenes
