/*
 * Drains the health of the player's car while it is outside the zone. Leaving the zone's trigger
 * shows the warning and starts a sequence that takes one damage step at once and another after
 * each wait; coming back stops the sequence and hides the warning. Both handlers and the damage
 * step share checkMinusBlood, so a second exit in a row starts no second drain. Triggers with
 * another tag go on to the base class.
 */
#include "game/derby/player_derby_online_script.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/state/layers.h"

namespace velmora::game::derby {

namespace core = engine::core;

void PlayerDerbyOnlineScript::onTriggerEnter(core::GameObject& other) {
  if (!other.compareTag(kSafeZoneTag)) {
    PlayerDerbyScript::onTriggerEnter(other);
    return;
  }
  if (!checkMinusBlood) return;
  core::logInfo("Stop Minus Blood Player");
  stopSequence(minusBloodSequence);
  if (OnlineDerbyRun* run = onlineRun.get()) run->SetUpEffectWarning(false);
  checkMinusBlood = false;
}

void PlayerDerbyOnlineScript::onTriggerExit(core::GameObject& other) {
  OnlineDerbyRun* run = onlineRun.get();
  if (!other.compareTag(kSafeZoneTag) || checkMinusBlood || (run && run->matchIsOver())) return;
  core::logInfo("Start Minus Blood Player");
  if (run) run->SetUpEffectWarning(true);
  checkMinusBlood = true;  // first: the first step comes at once and needs it
  minusBloodSequence = startSequence(MinusBlood());
}

core::Sequence PlayerDerbyOnlineScript::MinusBlood() {
  for (;;) {
    HitDameBoxWarning();
    if (Health <= 0) co_return;
    co_await core::wait(timeNextMinusBlood);
  }
}

void PlayerDerbyOnlineScript::HitDameBoxWarning() {
  const OnlineDerbyRun* run = onlineRun.get();
  if (Health <= 0 || vehicleDestroyed || (run && run->matchIsOver()) || !checkMinusBlood) return;
  Health -= kMinusBloodDamage;
  showBar(false);
  showHealthStage(effects(), Health, fullHealth, false);
  // With 10 health left this step reaches 0 and goes on to wreck the car in the same call, while a
  // collision that reaches 0 leaves the wreck to the next hit.
  if (Health > 0) return;
  // Out-of-zone damage wrecks the car at once, without a push.
  vehicleDestroyed = true;
  gameObject().setTag(state::tags::kUntagged);
  wreckCar(gameObject(), carController.get(), wheelModels, effects(), WheelDebris::Drop);
  invoke("RemoveCar", kRemoveAfterSeconds, [this] { RemoveCar(); });
  if (DerbyRun* derby = managerScript.get()) derby->MissionFail();
}

}  // namespace velmora::game::derby
