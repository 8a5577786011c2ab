/*
 * Runs one stunt or race level frame by frame on the caller's session and reports how it ended.
 * Both drives store the level and car, load the scene and let two frames pass before they look up
 * its managers. A TakeWheel callback then gets the player's car, and the loop steps until the game
 * ends, freezes or uses up its frames. The session can serve several drives, so a drive that
 * reaches its end switches the autopilot off again.
 */
#include "app/level_drive.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/vehicle/autopilot.h"
#include "engine/vehicle/keyboard_bot.h"
#include "game/level/hud/ui_game_play.h"
#include "game/race/finish_line.h"
#include "game/race/race_mode_igm.h"
#include "game/state/game_manager.h"
#include "game/stunt/ingame_manager.h"

namespace velmora::app {

namespace {

// A level run lasts at most its limit; beyond that the timer has stopped it anyway.
constexpr double kMaxStuntSeconds = 240.0;
// Beyond its limit (plus the extra minute a player may take) a race has stopped anyway.
constexpr double kExtraRaceSeconds = 90.0;
constexpr double kLightsSeconds = 5.5;

// Lives lost, worked out from those the HUD still shows; 0 when the scene has no HUD.
int livesUsed() {
  auto* hud = game::level::UIGamePlay::instance.get();
  return hud ? game::state::GameManager::MaxLives - hud->currentLives : 0;
}

}  // namespace

// The path is checked before the bot is added, so a refusal leaves the car without a half-set bot.
bool startKeyboardBot(engine::core::GameObject& player) {
  auto* pilot = player.getComponent<engine::vehicle::Autopilot>();
  if (!pilot || !pilot->path()) return false;
  auto& bot = player.addComponent<engine::vehicle::KeyboardBot>();
  bot.maxSpeedKmh = pilot->maxSpeedKmh;
  bot.passRadiusMetres = pilot->passRadiusMetres;
  bot.setPath(pilot->path());
  return true;
}

// The switch belongs to the world, not to a car, so the player object is ignored and this driver
// never refuses.
TakeWheel autopilotDriver() {
  return [](engine::core::World& world, engine::core::GameObject&) {
    engine::vehicle::setAutopilot(world, true);
    return true;
  };
}

StuntDrive driveStuntLevel(Session& session, int level, int car, const TakeWheel& takeWheel) {
  if (engine::store::Store* store = session.app().store()) {
    store->setInt("CurrentLevel", level);
    store->setInt("SelectedVehicle", car);
    store->setInt("tutoshow", 1);  // a driver needs no first-play tutorial
  }
  auto& world = session.app().world();
  world.loadScene("Game");
  session.frames(2);
  if (auto* gm = game::state::GameManager::instance.get()) gm->currentMode = game::state::Mode::Stunts;
  StuntDrive r;
  auto* m = game::level::IngameManager::instance.get();
  if (!m) return r;
  m->SkipBtn();
  engine::core::GameObject* player = m->Player.get();
  if (!player || !takeWheel(world, *player)) return r;
  const double start = world.time().time;
  const int frames = engine::core::Time::headlessFrames(kMaxStuntSeconds);
  for (int f = 0; f < frames && !m->GameFinished; ++f) {
    session.frames(1);
    if (!m->useTimer && !m->GameFinished) break;  // timed out or out of lives: the game froze
  }
  r.finished = m->GameFinished;
  r.seconds = world.time().time - start;
  // Coins are counted back from the score: 150 points at 10 a coin make 15. The max keeps a
  // pointPlus of 0 from dividing by zero.
  if (auto* hud = game::level::UIGamePlay::instance.get()) r.coins = hud->pointsGamePlay / std::max(1, hud->pointPlus);
  r.livesUsed = livesUsed();
  engine::vehicle::setAutopilot(world, false);
  return r;
}

RaceDrive driveRaceLevel(Session& session, int level, int car, const TakeWheel* takeWheel) {
  using game::race::FinishLine;
  using game::race::RaceModeIGM;
  if (engine::store::Store* store = session.app().store()) {
    store->setInt("CurrentLevel", level);
    store->setInt("SelectedVehicle", car);
  }
  auto& world = session.app().world();
  world.loadScene("SecondMode");
  session.frames(2);
  if (auto* gm = game::state::GameManager::instance.get()) gm->currentMode = game::state::Mode::Racing;
  RaceDrive r;
  RaceModeIGM* m = RaceModeIGM::instance.get();
  FinishLine* line = world.findFirst<FinishLine>();
  if (!m || !line) return r;
  const bool playerDrives = takeWheel != nullptr;
  // Alone, the opponents race without a clock: nothing stops them but the finish.
  if (!playerDrives) m->useTimer = false;
  // Must come before takeWheel: afterwards it would undo autopilotDriver, which switches the
  // autopilot on.
  engine::vehicle::setAutopilot(world, false);
  engine::core::GameObject* player = m->Player.get();
  if (playerDrives && (!player || !(*takeWheel)(world, *player))) return r;
  // Set ahead of the clock by the lights, so times count from green: loaded at 2.0 s, start is
  // 7.5, and a finish at 67.5 gives 60 s.
  const double start = world.time().time + kLightsSeconds;
  const int opponents = static_cast<int>(m->AICar.size());
  const double limit = m->timer + kExtraRaceSeconds;
  const int frames = engine::core::Time::headlessFrames(limit);
  for (int f = 0; f < frames; ++f) {
    session.frames(1);
    const double now = world.time().time - start;
    if (line->position > r.opponentsHome) {
      // If two opponents come home within one frame, position jumps from 0 to 2 and both times get
      // the same value.
      if (r.opponentsHome == 0) r.firstOpponentSeconds = now;
      r.opponentsHome = line->position;
      r.lastOpponentSeconds = now;
    }
    if (playerDrives) {
      // Negative means not yet set, so the first finished frame fixes the time while the race runs
      // on.
      if (m->GameFinished && r.playerSeconds < 0) r.playerSeconds = now;
      // After a win the race goes on until the first opponent is home, for its time.
      if (m->GameFinished && (r.opponentsHome > 0 || opponents == 0 || now > r.playerSeconds + kExtraRaceSeconds))
        break;
      if (!m->GameFinished && !m->useTimer) break;  // timed out or out of lives: the game froze
    } else if (r.opponentsHome >= opponents) {
      break;
    }
  }
  if (playerDrives) {
    // GameFinished alone does not mean a win; the panel must exist and be showing, otherwise the
    // race counts as lost.
    const bool won = m->GameFinished && m->MissionCompletePanel && m->MissionCompletePanel->activeSelf();
    r.outcome = won ? "won" : (m->GameFinished ? "lost" : "not finished");
  } else {
    r.outcome = r.opponentsHome >= opponents ? "all home" : "not all home";
  }
  r.livesUsed = livesUsed();
  engine::vehicle::setAutopilot(world, false);
  return r;
}

}  // namespace velmora::app
