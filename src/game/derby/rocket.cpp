/*
 * Carries a rocket through three stages: a tween to one side of the launch point, a tween up to
 * the climb point, then flight in update, which turns it towards the target each frame. SetUp
 * starts the chain, and the end of each tween starts the next stage. Touching an opponent ends it
 * at any stage through Explosion and damage; a rocket in flight that hits none is destroyed at its
 * time, height or range limit.
 */
#include "game/derby/rocket.h"

#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "game/derby/derby_run.h"
#include "game/state/layers.h"
#include "game/state/sound_manager.h"

namespace velmora::game::derby {

namespace core = engine::core;

void Rocket::start() { box = gameObject().getComponent<engine::physics::BoxCollider>(); }

void Rocket::SetUp(core::GameObject* targetCar, bool moveLeft) {
  target = targetCar;
  launchPoint_ = transform().position();
  state::SoundManager::Play(state::Sfx::RocketLaunch, 0.9f, launchPoint_);
  const glm::vec3 beside = launchPoint_ + (moveLeft ? posRocketLeft : posRocketRight);
  // The callback holds a Ref instead of this, since the rocket may be destroyed before the tween
  // ends.
  core::Ref<Rocket> self(this);
  world().tweens().move(gameObject(), beside, kRiseSeconds, {.onComplete = [self] {
                          if (Rocket* r = self.get()) r->climb();
                        }});
}

void Rocket::climb() {
  core::GameObject* car = launcher.get();
  const glm::vec3 base = car ? car->transform().position() : transform().position();
  const core::GameObject* up = climbPoint.get();
  // Read once, so the climb does not follow a car that drives on.
  const glm::vec3 top = up ? up->transform().position() : base + glm::vec3(0.0f, kClimbAboveCarMetres, 0.0f);
  transform().lookAt(top);
  core::Ref<Rocket> self(this);
  world().tweens().move(gameObject(), top, kClimbSeconds, {.onComplete = [self] {
                          if (Rocket* r = self.get(); r && !r->exploded_) r->checkMove = true;
                        }});
}

void Rocket::update() {
  if (!checkMove) return;
  const float dt = world().time().deltaTime;
  // If the target is gone or inactive, the rocket keeps its last heading and flies straight on.
  if (core::GameObject* t = target.get(); t && t->activeInHierarchy()) transform().lookAt(t->transform().position());
  transform().translate(transform().forward() * speed * dt);
  flightSeconds_ += dt;
  const glm::vec3 p = transform().position();
  if (flightSeconds_ > kMaxFlightSeconds || p.y < kFloorMetres || glm::length(p - launchPoint_) > kMaxRangeMetres)
    world().destroy(gameObject());
}

void Rocket::onTriggerEnter(core::GameObject& other) {
  if (exploded_) return;
  if (other.compareTag(state::tags::kOpponent)) {
    Explosion();
    damage(&other);
  } else if (other.compareTag(state::tags::kOnlineOpponent)) {
    Explosion();
    // A part's collider: the car is two or three levels up.
    core::GameObject* grand = other.parent() ? other.parent()->parent() : nullptr;
    // A collider two levels below the car finds the target here; one three levels below needs the
    // step up in the next branch.
    if (grand && grand->getComponent<RocketTarget>()) {
      damage(grand);
    } else if (grand && grand->parent()) {
      damage(grand->parent());
    }
  }
}

void Rocket::damage(core::GameObject* car) {
  if (damaged_ || !car) return;
  damaged_ = true;
  if (auto* hit = car->getComponent<RocketTarget>()) hit->HitDameRocket();
}

void Rocket::Explosion() {
  exploded_ = true;
  state::SoundManager::Play(state::Sfx::Explosion, 1.0f, transform().position());
  if (auto* b = box.get()) b->setEnabled(false);
  core::setActive(rocket, false);
  core::setActive(explode, true);
  checkMove = false;
  // An explosion during the rise or climb would otherwise be carried along by the running tween.
  world().tweens().cancelAll(gameObject());
  core::Ref<core::GameObject> self(&gameObject());
  invoke("Destroy", kExplodeSeconds, [self] {
    if (core::GameObject* o = self.get()) o->world().destroy(*o);
  });
}

}  // namespace velmora::game::derby
