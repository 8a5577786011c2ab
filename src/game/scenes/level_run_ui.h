#pragma once
// The screens every level run shows, built once for any mode: the run's sounds, the HUD (timer,
// coins, coin flights, screen crack), the on-screen driving controls with the steering schemes,
// the pause panel with the control schemes and sound, the complete, fail and time-out panels,
// the rate and unlock-car popups and the loading screen; for a run with lives also the life
// display, the reset button and the two out-of-lives panels. A mode's scene builder calls
// buildLevelRunUi and then adds only its own widgets in the two layers it returns, which keep the
// drawing order: the mode's HUD widgets under every panel, its popups above the shared ones and
// under the loading screen.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/level/hud/ui_game_play.h"
#include "game/level/run/level_run_manager.h"
#include "game/level/run/level_run_with_lives.h"

namespace velmora::game::scenes {

struct LevelRunUi {
  engine::core::GameObject* canvas = nullptr;      // the HUD's canvas
  engine::core::GameObject* driveTools = nullptr;  // the buttons beside the pedals (view, reset)
  engine::core::GameObject* modeHud = nullptr;     // a full-screen layer for the mode's HUD widgets
  engine::core::GameObject* modePopups = nullptr;  // a full-screen layer for the mode's popups
  // The HUD's widgets that stand in one place all run (timer, coins, speed, lives, the buttons
  // and touch pads): what a mode's floating pieces keep clear of. Each counts while it shows.
  std::vector<engine::core::GameObject*> fixedWidgets;
};

// Builds the shared screens of `run` and fills its and the HUD's fields. `lives` is the same run
// when its mode has lives, else nullptr.
LevelRunUi buildLevelRunUi(engine::core::World& world, level::LevelRunManager& run, level::UIGamePlay& hud,
                           level::LevelRunWithLives* lives);

}  // namespace velmora::game::scenes
