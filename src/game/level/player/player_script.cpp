#include "game/level/player/player_script.h"

#include "engine/vehicle/ai_car_controller.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/vehicle/chase_camera.h"
#include "game/level/hud/ui_game_play.h"
#include "game/level/player/number_coin.h"
#include "game/state/game_manager.h"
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

namespace {
void collectActive(core::GameObject& parent, std::vector<PlayerScript::ObjectRef>& out) {
  for (core::Transform* child : parent.transform().children()) {
    core::GameObject& o = child->gameObject();
    // An inactive checkpoint (and everything under it) is not part of this level's path.
    if (!o.activeInHierarchy()) continue;
    out.emplace_back(&o);
    collectActive(o, out);
  }
}
}  // namespace

std::vector<PlayerScript::ObjectRef> PlayerScript::GetPathPoints() const {
  std::vector<ObjectRef> out;
  if (core::GameObject* group = PathGroup.get()) collectActive(*group, out);
  return out;
}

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
  if (other.compareTag("finish")) {
    // The finish counts once: a car that bounces out and back in must not win twice.
    if (!winGame) {
      winGame = true;
      if (auto* c = car_.get()) c->setAcceptsInput(false);
      if (StuntRun* run = managerScript.get()) run->LevelFinished();
    }
  } else if (other.compareTag("collider") && !winGame) {
    Respawn();
  }
  if (other.compareTag("Coin")) {
    if (auto* sound = state::SoundManager::instance.get()) sound->CallSourceCoin();
    const NumberCoin* coin = other.getComponent<NumberCoin>();
    const int number = coin ? coin->number : -1;
    if (number >= 0 && number < static_cast<int>(path.size())) {
      PosReset = path[number];
    } else {
      core::logWarn("PlayerScript: coin {} stands for checkpoint {}, outside the path of {}", other.name(), number,
                    path.size());
    }
    other.setActive(false);
    if (UIGamePlay* hud = UIGamePlay::instance.get()) hud->EarnCoinGameplay();
  }
}

void PlayerScript::Respawn() {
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
  const glm::vec3 position = reset->transform().position();
  const glm::quat rotation = reset->transform().rotation();
  if (auto* body = RB.get()) body->setVelocity({0, 0, 0});
  engine::physics::place(gameObject(), position, rotation, false);
  StuntRun* run = managerScript.get();
  engine::vehicle::ChaseCamera* cam = run ? run->followCamera() : nullptr;
  if (!cam) cam = world().findFirst<engine::vehicle::ChaseCamera>();
  if (cam) cam->placeAt(position);
  // A computer driver at the wheel (the autopilot) picks its line up again ahead of the respawn
  // point.
  if (auto* ai = gameObject().getComponent<engine::vehicle::AiCarController>()) ai->joinNearestAhead();
  return true;
}

}  // namespace velmora::game::level
