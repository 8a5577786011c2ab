/*
 * Turns what the player's car touches into changes of health, pick-ups and calls on the run. A
 * collision that is fast enough, comes from an opponent or hazard and is not part of the last
 * crash reaches hit, which takes health while there is some and otherwise hands over to
 * destroyCar. Triggers are told apart by tag. Each change of Health here is followed by showBar
 * and showHealthStage, which keep the display in step with it.
 */
#include "game/derby/player_derby_script.h"

#include <algorithm>

#include "engine/core/world.h"
#include "game/derby/bullet_derby.h"
#include "game/derby/coin_derby.h"
#include "game/level/hud/hit_feedback.h"
#include "game/level/hud/ui_game_play.h"
#include "game/state/layers.h"
#include "game/state/sound_manager.h"

namespace velmora::game::derby {

namespace core = engine::core;

namespace {
constexpr glm::vec3 kWreckPush{0.0f, 3.0f, 3.0f};
}  // namespace

void PlayerDerbyScript::start() {
  carController = gameObject().getComponent<engine::vehicle::CarController>();
  RB = gameObject().getComponent<engine::physics::RigidBody>();
  // The wheels are looked up through the controller, so it has to be fetched first.
  wheelModels = wheelModelsOf(carController.get());
}

// Does nothing without a run or a bar. A pick-up passes true because healing can lift the bar into
// a higher colour band, which the threshold test alone would skip.
void PlayerDerbyScript::showBar(bool colourAlways) {
  DerbyRun* run = managerScript.get();
  engine::ui::Image* bar = run ? run->playerHealthBar() : nullptr;
  if (!bar) return;
  bar->setFillAmount(healthFill(Health, fullHealth));
  // A hit only ever darkens the bar: above 60 % it keeps the colour it had.
  if (colourBar && (colourAlways || healthAtOrBelow(Health, fullHealth, 60)))
    bar->color = healthBandColour(Health, fullHealth);
}

void PlayerDerbyScript::onTriggerEnter(core::GameObject& other) {
  DerbyRun* run = managerScript.get();
  if (other.compareTag(state::tags::kCollider)) {
    if (run) run->playerHit();
  } else if (other.compareTag(state::tags::kLife)) {
    other.setActive(false);
    if (run) run->startSpawnHealthObj();
    Health = healthAfterPickUp(Health, fullHealth);
    showBar(true);
    showHealthStage(effects(), Health, fullHealth, true);
  } else if (other.compareTag(state::tags::kCoin)) {
    if (auto* sound = state::SoundManager::instance.get()) sound->CallSourceCoin();
    if (auto* coin = other.getComponent<CoinDerby>()) coin->Reset();
    if (auto* hud = level::UIGamePlay::instance.get()) hud->EarnCoinGameplay();
  } else if (other.compareTag(state::tags::kRocket)) {
    if (auto* ammo = other.getComponent<BulletDerby>()) ammo->Hint();
    if (run) run->EarnRocket();
  }
}

void PlayerDerbyScript::onCollisionEnter(const core::Collision& c) {
  const core::GameObject* o = c.other.get();
  if (!o) return;
  const bool fast = glm::length(c.relativeVelocity) > kHitSpeed;
  // The tag alone is not enough: the name must also contain "opponent" in lower case.
  const bool opponent = o->compareTag(state::tags::kOpponent) && o->name().find("opponent") != std::string::npos;
  if (!fast || (!opponent && !o->compareTag(state::tags::kDestructor))) return;
  // One crash, one hit: two cars that bounce on each other touch again and again in the same
  // crash, and each touch would otherwise cost the player another 10.
  const double now = world().time().fixedTime;
  // An ignored touch does not renew the time: after a hit at 10.0 s, a touch at 10.3 s is dropped
  // and one at 10.5 s counts. Only the last object is remembered, so touching another one in
  // between lets the first count again.
  if (o == lastHitBy_.get() && now - lastHitAt_ < kSameCrashSeconds) return;
  lastHitBy_ = c.other;
  lastHitAt_ = now;
  hit(c);
}

// The hit that empties Health does not wreck the car: with 10 left, one hit leaves 0 and the next
// calls destroyCar. A wreck still gives the feedback, whose strength is 0.4 for a 4 m/s hit.
void PlayerDerbyScript::hit(const core::Collision& c) {
  // Felt as hard as it was: a ram at 10 m/s or more flashes and shakes at full strength.
  if (auto* feel = level::HitFeedback::instance.get()) feel->hit(glm::length(c.relativeVelocity) / (5.0f * kHitSpeed));
  if (Health > 0) {
    if (DerbyRun* run = managerScript.get()) run->showCarckPanel();
    Health -= kHitDamage;
    showBar(false);
    showHealthStage(effects(), Health, fullHealth, false);
    if (!c.contacts.empty()) sparksAt(gameObject(), c.contacts.front().point);
  } else if (!vehicleDestroyed) {
    destroyCar(c);
  }
}

void PlayerDerbyScript::destroyCar(const core::Collision& c) {
  if (auto* body = RB.get()) {
    // Without a contact point the push is applied at the car's own position.
    const glm::vec3 at = c.contacts.empty() ? transform().position() : c.contacts.front().point;
    body->addVelocityChangeAtPoint(kWreckPush, at);
  }
  vehicleDestroyed = true;
  gameObject().setTag(state::tags::kUntagged);
  wreckCar(gameObject(), carController.get(), wheelModels, effects(), WheelDebris::Drop);
  invoke("RemoveCar", kRemoveAfterSeconds, [this] { RemoveCar(); });
  if (DerbyRun* run = managerScript.get()) run->MissionFail();
}

void PlayerDerbyScript::RemoveCar() { world().destroy(gameObject()); }

}  // namespace velmora::game::derby
