/*
 * Turns the trigger contacts of the player's car into race events. At start the checkpoints are
 * read from the run into an ordered path whose first entry is the initial respawn point; coins
 * then hand that point to the pickup code, and hazards send the car back to it through Respawn.
 * The run must therefore be set before start.
 */
#include "game/race/player_race_script.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/level/hud/ui_game_play.h"
#include "game/state/layers.h"
#include "game/state/sound_manager.h"

namespace velmora::game::race {

namespace core = engine::core;
using level::UIGamePlay;

void PlayerRaceScript::start() {
  RaceRun* run = managerScript.get();
  PathGroup = run ? run->playedCheckpoints() : nullptr;
  GetPathPoints();
  PosReset = path.empty() ? ObjectRef() : path.front();
  if (path.empty()) core::logWarn("PlayerRaceScript: level has no checkpoints; hazards cannot put the car back");
  RB = gameObject().getComponent<engine::physics::RigidBody>();
}

void PlayerRaceScript::GetPathPoints() { path = level::checkpointPath(PathGroup.get()); }

void PlayerRaceScript::onTriggerEnter(core::GameObject& other) {
  if (other.compareTag(state::tags::kCollider)) {
    RaceRun* run = managerScript.get();
    if (!run || !run->raceDecided()) Respawn();
  } else if (other.compareTag(state::tags::kCoin)) {
    level::pickUpCoin(other, path, PosReset);
  } else if (other.compareTag(state::tags::kOpponent)) {
    if (UIGamePlay* hud = UIGamePlay::instance.get()) hud->CallEffCrack();
  }
}

// The heading after a respawn is the checkpoint's own: every checkpoint faces along the track.
void PlayerRaceScript::Respawn() {
  RaceRun* run = managerScript.get();
  // Tested here as well as in the trigger, because the run's respawnCar calls this directly.
  if (run && run->raceDecided()) return;
  state::SoundManager::Play(state::Sfx::Fall);
  UIGamePlay* hud = UIGamePlay::instance.get();
  // Lives are tested before the move, so a hit with one life left still puts the car back; without
  // a HUD the respawn costs nothing.
  if (hud && hud->currentLives <= 0) {
    hud->LifeLost();
    return;
  }
  core::GameObject* reset = PosReset.get();
  // Nowhere to go: the car keeps its place and its life.
  if (!reset) return;
  level::placeAtCheckpoint(gameObject(), *reset, run ? run->followCamera() : nullptr);
  if (hud) hud->MinusLife();
}

}  // namespace velmora::game::race
