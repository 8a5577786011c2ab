/*
 * Builds the ordered list of respawn points, moves the current one when a coin is picked up, and
 * puts a car back on a point. The position in the list is the link between the parts: a coin's
 * number is an index into it, so changing the order or the active state of checkpoints changes
 * what coins mean.
 */
#include "game/level/player/checkpoint_path.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/vehicle/ai_car_controller.h"
#include "game/level/hud/ui_game_play.h"
#include "game/level/player/number_coin.h"
#include "game/level/records/split_times.h"
#include "game/state/sound_manager.h"

namespace velmora::game::level {

namespace core = engine::core;

namespace {
// Depth first, each object added before its children: A with a child A1, followed by B, gives A 0,
// A1 1 and B 2.
void collectActive(core::GameObject& parent, CheckpointPath& out) {
  for (core::Transform* child : parent.transform().children()) {
    core::GameObject& o = child->gameObject();
    // An inactive checkpoint (and everything under it) is not part of this level's path.
    if (!o.activeInHierarchy()) continue;
    out.emplace_back(&o);
    collectActive(o, out);
  }
}
}  // namespace

CheckpointPath checkpointPath(core::GameObject* group) {
  CheckpointPath out;
  if (group) collectActive(*group, out);
  return out;
}

void pickUpCoin(core::GameObject& coin, const CheckpointPath& path, core::Ref<core::GameObject>& reset) {
  if (auto* sound = state::SoundManager::instance.get()) sound->CallSourceCoin();
  const NumberCoin* number = coin.getComponent<NumberCoin>();
  // A coin without a NumberCoin gets -1 and so takes the same path as a number out of range: the
  // respawn point stays, but the coin still disappears and counts.
  const int index = number ? number->number : -1;
  if (index >= 0 && index < static_cast<int>(path.size())) {
    reset = path[static_cast<std::size_t>(index)];
  } else {
    core::logWarn("coin {} stands for checkpoint {}, outside the path of {}", coin.name(), index, path.size());
  }
  coin.setActive(false);
  if (UIGamePlay* hud = UIGamePlay::instance.get()) hud->EarnCoinGameplay();
  // A coin is the checkpoint's split time too.
  if (SplitTimes* splits = SplitTimes::instance.get()) splits->reached(index);
}

void placeAtCheckpoint(core::GameObject& car, const core::GameObject& point, engine::vehicle::ChaseCamera* camera) {
  const glm::vec3 position = point.transform().position();
  const glm::quat rotation = point.transform().rotation();
  // The speed is cleared with the move, or the car would carry its fall on from the checkpoint.
  if (auto* body = car.getComponent<engine::physics::RigidBody>()) body->setVelocity({0, 0, 0});
  engine::physics::place(car, position, rotation, false);
  // A caller without a camera of its own may pass null; the first chase camera of the scene is
  // then used.
  if (!camera) camera = car.world().findFirst<engine::vehicle::ChaseCamera>();
  if (camera) camera->placeAt(position);
  // Comes after the move, because the nearest point ahead depends on where the car now stands.
  if (auto* ai = car.getComponent<engine::vehicle::AiCarController>()) ai->joinNearestAhead();
}

}  // namespace velmora::game::level
