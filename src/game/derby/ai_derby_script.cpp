/*
 * Takes one opponent from its first hit to its removal. Rams arrive through collision enter, long
 * pushes through collision stay with time_ as countdown, and rockets through HitDameRocket; each
 * lowers Health and refreshes the bar and the smoke. Every way of losing the car ends in
 * destroyCar, which takes effect once, reports to the run and schedules the removal.
 */
#include "game/derby/ai_derby_script.h"

#include <glm/glm.hpp>

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "game/state/layers.h"

namespace velmora::game::derby {

namespace core = engine::core;
using engine::vehicle::DriverMode;

namespace {
// Both pushes are fixed vectors, the same whichever side is hit; just the point where they act
// comes from the contact.
constexpr glm::vec3 kRamPush{0.0f, 2.0f, 3.0f};
constexpr glm::vec3 kCrushPush{0.0f, 4.0f, 3.0f};

bool isPlayer(const core::Collision& c) {
  const core::GameObject* o = c.other.get();
  return o && o->compareTag(state::tags::kPlayer);
}

// A collision can come without contact points; the car's own position then stands in.
glm::vec3 firstPoint(const core::Collision& c, const core::GameObject& self) {
  return c.contacts.empty() ? self.transform().position() : c.contacts.front().point;
}
}  // namespace

void aiDerbyScript::start() {
  time_ = kPushTickSeconds;
  RB = gameObject().getComponent<engine::physics::RigidBody>();
  AIControllerScript = gameObject().getComponent<engine::vehicle::AiCarController>();
  carController = gameObject().getComponent<engine::vehicle::CarController>();
  // Kept from the start, so RemoveCar can still find wheels that the wreck has detached from the
  // car.
  wheelModels = wheelModelsOf(carController.get());
}

void aiDerbyScript::showFill() {
  fillamount = healthFill(Health, fullHealth);
  if (auto* bar = healthImage.get()) bar->setFillAmount(fillamount);
}

void aiDerbyScript::healthStage() { showHealthStage(effects(), Health, fullHealth, false); }

void aiDerbyScript::backToPath() {
  if (auto* ai = AIControllerScript.get()) ai->setMode(DriverMode::FollowWaypoints);
  if (DerbyRun* run = gamescript.get()) run->StartChasing();
}

void aiDerbyScript::takeHit(const core::Collision& c) {
  Health -= DecreasingValue;
  const glm::vec3 at = firstPoint(c, gameObject());
  if (auto* body = RB.get()) body->addVelocityChangeAtPoint(kRamPush, at);
  sparksAt(gameObject(), at);
  showFill();
}

void aiDerbyScript::onCollisionEnter(const core::Collision& c) {
  DerbyRun* run = gamescript.get();
  // isPlayer also proves that c.other is not null, which the name test below relies on.
  if (vehicleDestroyed || (run && run->gameFinished()) || !isPlayer(c)) return;
  // Done before the name test, so touching any object with the player's tag ends the chase, even
  // one that then deals no damage.
  if (auto* ai = AIControllerScript.get(); ai && ai->mode() == DriverMode::ChaseTarget) backToPath();
  if (c.other->name().find("Player") == std::string::npos) return;
  // Tested before the damage, so the wreck takes one more touch: with Health 10 and
  // DecreasingValue 10, a ram above 6 m/s leaves 0, and the next touch by the player wrecks the
  // car.
  if (Health <= 0) {
    destroyCar(Form::A, &c);
    return;
  }
  if (glm::length(c.relativeVelocity) > kRamSpeed) takeHit(c);
  healthStage();
}

void aiDerbyScript::onCollisionStay(const core::Collision& c) {
  if (vehicleDestroyed || !isPlayer(c)) return;
  if (!PlayerHitting) {
    PlayerHitting = true;
    // Contact is back within the grace period, so the pending reset must not end a push that is
    // still going on.
    cancelInvoke("Cancelscore");
  }
  // Each call takes off one physics step. From 3 seconds down to the 0.1 limit, a push must last
  // about 2.9 seconds before it counts.
  time_ -= core::Time::kFixedDeltaSeconds;
  if (time_ > 0.1f) return;
  time_ = kPushTickSeconds;
  // As with rams, health is checked first: the tick that reaches 0 leaves the car standing and the
  // next tick wrecks it.
  if (Health <= 0) {
    destroyCar(Form::B, &c);
    return;
  }
  if (glm::length(c.relativeVelocity) > kPushSpeed) {
    Health -= DecreasingValue;
    if (auto* body = RB.get()) body->addVelocityChangeAtPoint(kRamPush, firstPoint(c, gameObject()));
    showFill();
  }
  healthStage();
}

void aiDerbyScript::onCollisionExit(const core::Collision& c) {
  if (!isPlayer(c)) return;
  // PlayerHitting outlives the contact by 3 seconds, so a car that reaches a collider trigger
  // shortly after a shove still counts as pushed out.
  invoke("Cancelscore", kPushTickSeconds, [this] { Cancelscore(); });
  // The next push starts from 5 seconds instead of 3, so its first tick takes about 4.9 seconds of
  // contact.
  time_ = kAfterPushSeconds;
}

void aiDerbyScript::onTriggerEnter(core::GameObject& other) {
  if (!other.compareTag(state::tags::kCollider)) return;
  // The player's recent push decides the outcome: with it the car is lost, without it the car goes
  // back to its path.
  if (PlayerHitting) {
    destroyCar(Form::C, nullptr);
  } else {
    Respawn();
  }
}

void aiDerbyScript::onTriggerExit(core::GameObject&) {
  // Out of any zone the car calms down for the rest of the run.
  if (auto* ai = AIControllerScript.get()) {
    ai->setMode(DriverMode::FollowWaypoints);
    ai->setMaxSpeedKmh(kSlowAfterZoneKmh);
  }
  canChasePlayer = false;
  if (DerbyRun* run = gamescript.get()) run->StartChasing();
}

void aiDerbyScript::Respawn() {
  if (vehicleDestroyed) return;
  auto* ai = AIControllerScript.get();
  if (!ai || ai->waypoints().empty()) return;
  core::GameObject* wp = ai->waypoints()[static_cast<std::size_t>(ai->currentWaypoint())].get();
  if (!wp) return;
  // Stopped first, so the car does not carry its old speed to the waypoint.
  if (auto* body = RB.get()) body->setVelocity({0, 0, 0});
  engine::physics::place(gameObject(), wp->transform().position(), wp->transform().rotation(), false);
}

void aiDerbyScript::Cancelscore() { PlayerHitting = false; }

void aiDerbyScript::HitDameRocket() {
  if (Health <= 0) return;
  // A rocket costs two hits and can wreck at once: with DecreasingValue 10, Health 15 drops to -5
  // and CheckExplodeCarAI destroys the car in the same call.
  Health -= 2 * DecreasingValue;
  showFill();
  healthStage();
  CheckExplodeCarAI();
}

void aiDerbyScript::CheckExplodeCarAI() {
  if (Health <= 0) destroyCar(Form::D, nullptr);
}

void aiDerbyScript::destroyCar(Form form, const core::Collision* c) {
  // The first cause wins: later calls change neither wreckedBy_ nor the removal already scheduled.
  if (vehicleDestroyed) return;
  // Forms C and D come without a collision, so they give no push.
  if (c && (form == Form::A || form == Form::B)) {
    if (auto* body = RB.get())
      body->addVelocityChangeAtPoint(form == Form::A ? kRamPush : kCrushPush, firstPoint(*c, gameObject()));
  }
  vehicleDestroyed = true;
  wreckedBy_ = form;
  // Without its tag the wreck no longer counts as an opponent when another car checks what it
  // touched.
  gameObject().setTag(state::tags::kUntagged);
  if (auto* ai = AIControllerScript.get()) ai->setEnabled(false);
  const WheelDebris debris = form == Form::C   ? WheelDebris::Stay
                             : form == Form::B ? WheelDebris::DropDetached
                                               : WheelDebris::Drop;
  wreckCar(gameObject(), carController.get(), wheelModels, effects(), debris);
  // The run hears of the loss right away, while the wreck itself stays in the scene for 5 more
  // seconds.
  if (DerbyRun* run = gamescript.get()) run->RemoveCar(&gameObject());
  invoke("RemoveCar", kRemoveAfterSeconds, [this] { RemoveCar(); });
}

void aiDerbyScript::RemoveCar() {
  // Detached wheels are debris of this car and go with it.
  for (const ObjectRef& w : wheelModels) {
    if (core::GameObject* wheel = w.get(); wheel && !wheel->parent()) world().destroy(*wheel);
  }
  world().destroy(gameObject());
}

}  // namespace velmora::game::derby
