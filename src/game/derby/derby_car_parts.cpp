#include "game/derby/derby_car_parts.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/particles.h"
#include "game/state/sound_manager.h"

namespace velmora::game::derby {

namespace core = engine::core;

namespace {
// A wheel as debris: light, and boxed at about a wheel's size.
constexpr float kWheelMassKg = 20.0f;
constexpr glm::vec3 kWheelBoxMetres{0.3f, 0.65f, 0.65f};
constexpr int kSparks = 24;
}  // namespace

glm::vec4 healthBandColour(int health) {
  if (health <= 40) return kHealthRed;
  if (health <= 60) return kHealthYellow;
  return kHealthGreen;
}

void showHealthStage(const CarEffects& fx, int health, bool clearAbove40) {
  if (health <= 20) {
    core::setActive(fx.Smoke, false);
    core::setActive(fx.fireSmoke, true);
  } else if (health <= 40) {
    core::setActive(fx.Smoke, true);
    if (clearAbove40) core::setActive(fx.fireSmoke, false);
  } else if (clearAbove40) {
    core::setActive(fx.Smoke, false);
    core::setActive(fx.fireSmoke, false);
  }
}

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
    if (debris == WheelDebris::DropDetached) wheel->transform().setParent(nullptr, true);
    // The body first, so the box joins the wheel's own body rather than the car's.
    wheel->addComponent<engine::physics::RigidBody>(engine::physics::BodyDefinition{.massKg = kWheelMassKg});
    wheel->addComponent<engine::physics::BoxCollider>(kWheelBoxMetres);
  }
}

void BurstOnShow::onEnable() {
  if (auto* p = gameObject().getComponent<engine::render::ParticleSystem>()) p->emit(count);
}

void sparksAt(core::GameObject& car, glm::vec3 worldPoint) {
  core::GameObject* sparks = car.findChild("Sparks");
  auto* p = sparks ? sparks->getComponent<engine::render::ParticleSystem>() : nullptr;
  if (!p) return;
  sparks->transform().setPosition(worldPoint);
  p->emit(kSparks);
}

}  // namespace velmora::game::derby
