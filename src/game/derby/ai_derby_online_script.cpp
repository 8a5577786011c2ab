/*
 * Adds fights between opponents, pick-ups and the out-of-zone health drain to the base opponent.
 * Its contact and trigger handlers replace the base ones, which are called back for collider
 * triggers and on every trigger exit. The flag checkMinusBlood ties the drain together: leaving
 * the safe zone sets it and starts the sequence, and coming back stops the sequence and clears it.
 */
#include "game/derby/ai_derby_online_script.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/core/log.h"
#include "game/derby/bullet_derby.h"
#include "game/derby/coin_derby.h"
#include "game/state/layers.h"

namespace velmora::game::derby {

namespace core = engine::core;
using engine::vehicle::DriverMode;

// Opponents fight each other too, also once the run is over and when this car is a wreck
// already: a wreck touched again reports again, and the run counts it once.
void AIDerbyOnlineScript::onCollisionEnter(const core::Collision& c) {
  const core::GameObject* o = c.other.get();
  if (!o) return;
  DerbyRun* run = gamescript.get();
  // The player's touch counts while this car is whole and the run is on; an opponent's touch
  // counts regardless of both.
  const bool byPlayer = !vehicleDestroyed && !(run && run->gameFinished()) && o->compareTag(state::tags::kPlayer);
  const bool byOpponent = o->compareTag(state::tags::kOpponent) || o->compareTag(state::tags::kOnlineOpponent);
  if (!byPlayer && !byOpponent) return;
  if (auto* ai = AIControllerScript.get(); ai && ai->mode() == DriverMode::ChaseTarget) backToPath();
  // Health is tested before this contact's damage, so a ram that takes the last points leaves the
  // car standing and the next counted touch wrecks it.
  if (Health <= 0) {
    if (vehicleDestroyed) {
      if (run) run->RemoveCar(&gameObject());
      return;
    }
    destroyCar(Form::A, &c);
    return;
  }
  if (glm::length(c.relativeVelocity) > kRamSpeed) takeHit(c);
  healthStage();
}

void AIDerbyOnlineScript::onTriggerEnter(core::GameObject& other) {
  if (other.compareTag(state::tags::kCollider)) {
    aiDerbyScript::onTriggerEnter(other);
    return;
  }
  if (other.compareTag(kSafeZoneTag)) {
    // A car that has not left the zone has no drain running, so there is nothing to stop.
    if (!checkMinusBlood) return;
    core::logInfo("Stop minus blood");
    stopSequence(minusBloodSequence);
    checkMinusBlood = false;
  } else if (other.compareTag(state::tags::kLife)) {
    other.setActive(false);
    if (DerbyRun* run = gamescript.get()) run->startSpawnHealthObj();
    Health = healthAfterPickUp(Health, fullHealth);
    showFill();
    core::setActive(Smoke, false);
    core::setActive(fireSmoke, false);
  } else if (other.compareTag(state::tags::kCoin)) {
    // Gone for a while; nobody is rewarded.
    if (auto* coin = other.getComponent<CoinDerby>()) coin->Reset();
  } else if (other.compareTag(state::tags::kRocket)) {
    if (auto* ammo = other.getComponent<BulletDerby>()) ammo->Hint();
  }
}

void AIDerbyOnlineScript::onTriggerExit(core::GameObject& other) {
  // The base handler runs for every trigger left, not just the safe zone: it puts the car back on
  // its path and slows it. The test below then keeps a second exit from starting a second drain.
  aiDerbyScript::onTriggerExit(other);
  if (!other.compareTag(kSafeZoneTag) || checkMinusBlood) return;
  core::logInfo("Start minus blood");
  // Set first: the first step comes at once and needs it.
  checkMinusBlood = true;
  minusBloodSequence = startSequence(MinusBlood());
}

core::Sequence AIDerbyOnlineScript::MinusBlood() {
  for (;;) {
    // Damage comes before the wait: with timeNextMinusBlood at 3, the steps fall 0, 3 and 6
    // seconds after leaving. A finished match makes a step do nothing, but the loop goes on until
    // health is gone or the sequence is stopped.
    HitDameBoxWarning();
    if (Health <= 0) co_return;
    co_await core::wait(timeNextMinusBlood);
  }
}

void AIDerbyOnlineScript::HitDameBoxWarning() {
  const OnlineDerbyRun* run = onlineRun.get();
  if (Health <= 0 || (run && run->matchIsOver()) || !checkMinusBlood) return;
  Health -= kMinusBloodDamage;
  showFill();
  healthStage();
  // Unlike a ram, the step that brings health to 0 wrecks the car at once.
  CheckExplodeCarAI();
}

}  // namespace velmora::game::derby
