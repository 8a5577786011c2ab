/*
 * Turns a derby car's health into a bar fill, a colour and smoke, wrecks the car, and sets a
 * tipped one upright again. The health functions keep no state and share healthAtOrBelow, so
 * colours and smoke change at exact percentages. Wrecking and righting meet in the controller:
 * wreckCar disables it, and RightingTippedCar leaves a car with a disabled controller alone.
 */
#include "game/derby/derby_car_parts.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/particles.h"
#include "game/state/palette.h"
#include "game/state/sound_manager.h"

namespace velmora::game::derby {

namespace core = engine::core;

namespace {
// A wheel as debris: light, and boxed at about a wheel's size.
constexpr float kWheelMassKg = 20.0f;
constexpr glm::vec3 kWheelBoxMetres{0.3f, 0.65f, 0.65f};
constexpr int kSparks = 24;
}  // namespace

float healthFill(int health, int fullHealth) {
  // A full health of 0 counts as 1, so there is no division by zero. The result isn't clamped: 120
  // of 100 gives 1.2.
  return static_cast<float>(health) / static_cast<float>(std::max(1, fullHealth));
}

// In whole numbers, so 40 of 100 and 160 of 400 fall in the same band exactly.
bool healthAtOrBelow(int health, int fullHealth, int percent) {
  // Cross-multiplied to avoid rounding: at 40 percent of 400, health 160 passes (16000 <= 16000)
  // and 161 does not. The products are long long because health times 100 could overflow an int.
  return static_cast<long long>(health) * 100 <= static_cast<long long>(percent) * std::max(1, fullHealth);
}

glm::vec4 healthBandColour(int health, int fullHealth) {
  if (state::colourBlindPalette()) {
    const state::Palette& p = state::palette();
    if (healthAtOrBelow(health, fullHealth, 40)) return p.bad;
    return healthAtOrBelow(health, fullHealth, 60) ? p.warn : p.good;
  }
  // The lower band goes first, since health within 40 percent is within 60 too: of 100, 40 is red,
  // 41 yellow and 61 green.
  if (healthAtOrBelow(health, fullHealth, 40)) return kHealthRed;
  if (healthAtOrBelow(health, fullHealth, 60)) return kHealthYellow;
  return kHealthGreen;
}

int healthAfterPickUp(int health, int fullHealth) {
  // The outer max keeps a pick-up from lowering health that is already above full: 120 of 100
  // stays 120.
  return std::max(health, std::min(health + kPickUpHealth, fullHealth));
}

// Without clearAbove40 the fire is never switched off here: a car that climbs from 20 to 30
// percent shows both effects, and above 40 nothing changes. With it, the effects follow health
// back up.
void showHealthStage(const CarEffects& fx, int health, int fullHealth, bool clearAbove40) {
  if (healthAtOrBelow(health, fullHealth, 20)) {
    core::setActive(fx.Smoke, false);
    core::setActive(fx.fireSmoke, true);
  } else if (healthAtOrBelow(health, fullHealth, 40)) {
    core::setActive(fx.Smoke, true);
    if (clearAbove40) core::setActive(fx.fireSmoke, false);
  } else if (clearAbove40) {
    core::setActive(fx.Smoke, false);
    core::setActive(fx.fireSmoke, false);
  }
}

// Indexed like the controller's wheels; a wheel without a model, or a null controller, leaves its
// slot empty, which wreckCar skips.
std::array<ObjectRef, engine::vehicle::kWheelCount> wheelModelsOf(const engine::vehicle::CarController* controller) {
  std::array<ObjectRef, engine::vehicle::kWheelCount> out;
  if (!controller) return out;
  for (int i = 0; i < engine::vehicle::kWheelCount; ++i) {
    if (core::Transform* t = controller->wheelModel(i)) out[static_cast<std::size_t>(i)] = &t->gameObject();
  }
  return out;
}

void wreckCar(core::GameObject& car, engine::vehicle::CarController* controller,
              const std::array<ObjectRef, engine::vehicle::kWheelCount>& wheelModels, const CarEffects& fx,
              WheelDebris debris) {
  state::SoundManager::Play(state::Sfx::Wreck, 1.0f, car.transform().position());
  if (controller) {
    for (int i = 0; i < engine::vehicle::kWheelCount; ++i) {
      if (core::GameObject* w = controller->wheelCollider(i)) w->setActive(false);
    }
    controller->setEnabled(false);
  }
  core::setActive(fx.Smoke, false);
  core::setActive(fx.SmokeBlast, true);
  if (debris == WheelDebris::Stay) return;
  for (const ObjectRef& ref : wheelModels) {
    core::GameObject* wheel = ref.get();
    if (!wheel) continue;
    // For other debris that isn't Stay, the wheel remains a child of the car but still gets its
    // own body and box.
    if (debris == WheelDebris::DropDetached) wheel->transform().setParent(nullptr, true);
    // The body first, so the box joins the wheel's own body rather than the car's.
    wheel->addComponent<engine::physics::RigidBody>(engine::physics::BodyDefinition{.massKg = kWheelMassKg});
    wheel->addComponent<engine::physics::BoxCollider>(kWheelBoxMetres);
  }
}

void RightingTippedCar::fixedUpdate() {
  core::GameObject& car = gameObject();
  auto* body = car.getComponent<engine::physics::RigidBody>();
  auto* controller = car.getComponent<engine::vehicle::CarController>();
  const bool canRight = body && !body->isKinematic() && controller && controller->enabled();
  const core::Transform& t = car.transform();
  // The dot product is 1 when upright, 0 on a side and -1 on the roof. One step above the limit
  // restarts the count, so only unbroken tipping adds up.
  if (!canRight || glm::dot(t.up(), glm::vec3(0, 1, 0)) >= kTippedUpDot) {
    tippedSeconds = 0.0f;
    return;
  }
  tippedSeconds += core::Time::kFixedDeltaSeconds;
  if (tippedSeconds < kTippedSeconds) return;
  tippedSeconds = 0.0f;
  ++timesRighted;
  // Upright on the heading it had; a car standing on its nose takes the heading of its roof.
  glm::vec3 ahead = t.forward();
  ahead.y = 0.0f;
  // Within about 6 degrees of vertical (sine 0.1) the flattened forward is too short to give a
  // direction; the up axis is then nearly level and serves instead, reversed.
  if (glm::length(ahead) < 0.1f) ahead = glm::vec3(-t.up().x, 0.0f, -t.up().z);
  if (glm::length(ahead) < 0.1f) ahead = glm::vec3(0, 0, 1);
  // Yaw is measured from +z towards +x: (0, 0, 1) gives 0 and (1, 0, 0) gives 90 degrees.
  const float yaw = std::atan2(ahead.x, ahead.z);
  engine::physics::place(car, t.position() + glm::vec3(0, kLiftMetres, 0), glm::angleAxis(yaw, glm::vec3(0, 1, 0)),
                         false);
  // Otherwise the car would carry its old slide and spin into the upright pose and could tip
  // again.
  body->setVelocity({0, 0, 0});
  body->setAngularVelocity({0, 0, 0});
}

void BurstOnShow::onEnable() {
  if (auto* p = gameObject().getComponent<engine::render::ParticleSystem>()) p->emit(count);
}

void sparksAt(core::GameObject& car, glm::vec3 worldPoint) {
  core::GameObject* sparks = car.findChild("Sparks");
  auto* p = sparks ? sparks->getComponent<engine::render::ParticleSystem>() : nullptr;
  if (!p) return;
  // The one emitter is shared by all hits on the car, so it has to move to the point before it
  // emits.
  sparks->transform().setPosition(worldPoint);
  p->emit(kSparks);
}

}  // namespace velmora::game::derby
