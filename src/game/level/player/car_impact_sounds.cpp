/*
 * Turns the car's physics into sounds in two separate ways. Landings are worked out step by step:
 * time and fall speed are gathered while no wheel touches, then used on the first step with a
 * wheel down. Collisions are played as they are reported, by their relative speed.
 */
#include "game/level/player/car_impact_sounds.h"

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/rigid_body.h"
#include "engine/vehicle/car_controller.h"
#include "game/state/sound_manager.h"

namespace velmora::game::level {

void CarImpactSounds::fixedUpdate() {
  if (placed) return;
  const auto* car = gameObject().getComponent<engine::vehicle::CarController>();
  const auto* body = gameObject().getComponent<engine::physics::RigidBody>();
  if (!car || !body) return;
  const float dt = engine::core::Time::kFixedDeltaSeconds;
  if (car->wheelsOnGround() == 0) {
    airborne_ += dt;
    // Positive while falling. The last airborne value is kept because the touchdown itself changes
    // the body's speed.
    fallSpeed_ = -body->velocity().y;
    return;
  }
  if (airborne_ >= kAirborneSeconds) {
    const float volume = state::SoundManager::impactVolume(fallSpeed_);
    if (volume > 0.0f) state::SoundManager::Play(state::Sfx::Landing, volume);
  }
  // Cleared on every grounded step, so two hops of 0.2 s do not add up to a landing.
  airborne_ = 0.0f;
}

void CarImpactSounds::onCollisionEnter(const engine::core::Collision& collision) {
  const float speed = glm::length(collision.relativeVelocity);
  if (!placed) {
    // The player's own car is heard from inside it: in the middle, at full loudness.
    state::SoundManager::Impact(speed);
    return;
  }
  const engine::core::GameObject* other = collision.other.get();
  // The player's car reports this contact itself.
  if (other && other->getComponent<CarImpactSounds>() && !other->getComponent<CarImpactSounds>()->placed) return;
  state::SoundManager::Impact(speed,
                              collision.contacts.empty() ? transform().position() : collision.contacts.front().point);
}

}  // namespace velmora::game::level
