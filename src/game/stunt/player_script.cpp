#include "game/stunt/player_script.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/level/hud/ui_game_play.h"
#include "game/level/player/checkpoint_path.h"
#include "game/state/game_manager.h"
#include "game/state/layers.h"
#include "game/state/sound_manager.h"

namespace velmora::game::level {

namespace core = engine::core;
using state::GameManager;
using state::Mode;

std::size_t CarEvent::subscribe(std::function<void()> listener) {
  const std::size_t token = nextToken_++;
  listeners_.emplace_back(token, std::move(listener));
  return token;
}

void CarEvent::unsubscribe(std::size_t token) {
  std::erase_if(listeners_, [token](const auto& entry) { return entry.first == token; });
}

void CarEvent::raise() {
  // A copy, so a listener that leaves (or a new one that joins) does not disturb this raise.
  const auto listeners = listeners_;
  for (const auto& [token, fn] : listeners) {
    if (fn) fn();
  }
}

std::vector<PlayerScript::ObjectRef> PlayerScript::GetPathPoints() const { return checkpointPath(PathGroup.get()); }

void PlayerScript::start() {
  car_ = gameObject().getComponent<engine::vehicle::CarController>();
  RB = gameObject().getComponent<engine::physics::RigidBody>();
  StuntRun* run = managerScript.get();
  PathGroup = run ? run->playedCheckpoints() : nullptr;
  path = GetPathPoints();
  // A level without checkpoints has nowhere to respawn; the car then stays where it falls.
  PosReset = path.empty() ? ObjectRef() : path.front();
  if (path.empty()) core::logWarn("PlayerScript: level has no checkpoints; kill zones cannot respawn the car");
}

void PlayerScript::onTriggerEnter(core::GameObject& other) {
  if (other.compareTag(state::tags::kFinish)) {
    // The finish counts once: a car that bounces out and back in must not win twice.
    if (!winGame) {
      winGame = true;
      if (auto* c = car_.get()) c->setAcceptsInput(false);
      if (StuntRun* run = managerScript.get()) run->LevelFinished();
    }
  } else if (other.compareTag(state::tags::kCollider) && !winGame) {
    Respawn();
  }
  if (other.compareTag(state::tags::kCoin)) pickUpCoin(other, path, PosReset);
}

void PlayerScript::Respawn() {
  state::SoundManager::Play(state::Sfx::Fall);
  GameManager* gm = GameManager::instance.get();
  // Before a mode is picked in the menu the mode reads Derby, and respawns are free.
  const bool free = !gm || gm->currentMode == Mode::Derby;
  UIGamePlay* hud = UIGamePlay::instance.get();
  if (free) {
    moveToReset();
    return;
  }
  if (hud && hud->currentLives <= 0) {
    hud->LifeLost();
    return;
  }
  // A level without checkpoints cannot put the car anywhere; it keeps its life.
  if (moveToReset() && hud) hud->MinusLife();
}

bool PlayerScript::moveToReset() {
  core::GameObject* reset = PosReset.get();
  if (!reset) return false;
  oldCarDialogControl.raise();
  StuntRun* run = managerScript.get();
  placeAtCheckpoint(gameObject(), *reset, run ? run->followCamera() : nullptr);
  return true;
}

}  // namespace velmora::game::level
