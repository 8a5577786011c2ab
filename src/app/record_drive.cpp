#include "app/record_drive.h"

#include <spdlog/fmt/fmt.h>

#include "app/level_drive.h"
#include "engine/vehicle/autopilot.h"
#include "engine/vehicle/keyboard_bot.h"
#include "game/level/records/ghost_run.h"
#include "game/race/race_mode_igm.h"
#include "game/state/game_manager.h"
#include "game/state/prefs.h"
#include "game/stunt/ingame_manager.h"

namespace velmora::app {

namespace {

using game::level::LevelRunManager;
using game::state::Mode;

// The longest a level takes: its limit is at most 900 s, and a player may buy a few minutes more.
constexpr double kMaxRunSeconds = 1200.0;
// Frames a scene takes to load and place the car.
constexpr int kLoadFrames = 10;

LevelRunManager* managerOf(Mode mode) {
  if (mode == Mode::Racing) return game::race::RaceModeIGM::instance.get();
  return game::level::IngameManager::instance.get();
}

}  // namespace

// The same path that made the ghost of a scripted or autopilot run: the level run of the game.
LevelDriveOutcome driveLevel(Session& session, const LevelDrive& d) {
  LevelDriveOutcome out;
  const game::level::Ghost* ghost = d.pilot == LevelPilot::Ghost ? d.ghost.get() : nullptr;
  if (d.pilot == LevelPilot::Ghost && !ghost) {
    out.problem = "no ghost to drive";
    return out;
  }
  if (engine::store::Store* store = session.app().store()) {
    store->setInt("CurrentLevel", d.level);
    store->setInt("SelectedVehicle", d.car);
    store->setInt("tutoshow", 1);  // the tutorial would hold the car at the start
  }
  auto& world = session.app().world();
  game::level::GhostReplay::pending = ghost ? d.ghost : nullptr;
  world.loadScene(d.mode == Mode::Racing ? "SecondMode" : "Game");
  LevelRunManager* m = nullptr;
  // The load happens at the end of the frame; the old scene's manager is gone after it.
  for (int f = 0; f < kLoadFrames && !(m && m->Player); ++f) {
    session.frames(1);
    m = managerOf(d.mode);
  }
  game::level::GhostReplay::pending.reset();
  if (!m || !m->Player) {
    out.problem = "the level did not start";
    return out;
  }
  if (auto* gm = game::state::GameManager::instance.get()) gm->currentMode = d.mode;
  if (d.mode == Mode::Stunts) {
    // The stunt's driving begins at the skip button: where the ghost says, or now.
    if (ghost) {
      while (m->stepsSincePlaced() < ghost->driveStartStep) session.frames(1);
      if (m->stepsSincePlaced() != ghost->driveStartStep) {
        out.problem = fmt::format("driving began at step {} of the ghost, the level is at step {} when it can begin",
                                  ghost->driveStartStep, m->stepsSincePlaced());
        return out;
      }
    }
    m->SkipBtn();
  }
  if (d.pilot == LevelPilot::Keys && !startKeyboardBot(*m->Player)) {
    out.problem = "the level has no line for the keyboard bot";
    return out;
  }
  if (d.pilot == LevelPilot::Autopilot) engine::vehicle::setAutopilot(world, true);
  const int frames = engine::core::Time::headlessFrames(kMaxRunSeconds);
  for (int f = 0; f < frames && m->lastRecord.centis == 0; ++f) {
    session.frames(1);
    if (m->wonStep() < 0 && m->GameFinished) break;                           // lost: the race was taken
    if (!m->useTimer && !m->GameFinished && m->driveStartStep() >= 0) break;  // timed out or out of lives
    if (ghost && m->wonStep() < 0 && m->stepsSincePlaced() > ghost->finishStep + 50) break;
  }
  if (d.pilot == LevelPilot::Autopilot) engine::vehicle::setAutopilot(world, false);
  out.centis = m->lastRecord.centis;
  if (out.centis == 0)
    out.problem = m->wonStep() >= 0 ? "the level was won but not completed" : "the level was not won";
  out.savedGhost = game::level::ghostPath(game::state::Prefs::SaveFolder(), d.mode, d.level);
  return out;
}

}  // namespace velmora::app
