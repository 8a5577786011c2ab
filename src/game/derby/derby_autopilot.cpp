#include "game/derby/derby_autopilot.h"

#include <algorithm>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/world.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/vehicle/ai_car_controller.h"
#include "engine/vehicle/autopilot.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/player_input.h"
#include "game/derby/bullet_derby.h"
#include "game/derby/derby_mode_igm.h"
#include "game/derby/player_derby_script.h"

namespace velmora::game::derby {

namespace core = engine::core;

namespace {
// The floor is looked for this far ahead: about a second of driving, never less than a car's length.
constexpr float kLookAheadSeconds = 0.8f;
constexpr float kMinLookMetres = 4.0f;
constexpr float kMaxLookMetres = 16.0f;
// A probe starts this high above the car's height and finds floor within this depth.
constexpr float kProbeLiftMetres = 2.5f;
constexpr float kProbeDepthMetres = 6.0f;
constexpr float kWallProbeLiftMetres = 0.5f;
constexpr float kApproachKmhPerMetre = 4.0f;
constexpr float kApproachMinKmh = 20.0f;
// Cars are no floor: the probe passes through them.
constexpr std::uint32_t kFloorLayers =
    engine::physics::kAllLayers & ~(1u << DerbyModeIGM::kPlayerLayer) & ~(1u << DerbyModeIGM::kOpponentLayer);

bool anyActiveTagged(core::World& world, std::string_view tag) {
  for (core::GameObject* o : world.liveObjects()) {
    if (o->activeInHierarchy() && o->compareTag(tag)) return true;
  }
  return false;
}
}  // namespace

bool DerbyAutopilot::floorEndsAhead() const {
  const auto* physics = world().service<engine::physics::PhysicsWorld>();
  const auto* body = gameObject().getComponent<engine::physics::RigidBody>();
  if (!physics || !body) return false;
  const glm::vec3 v = body->velocity();
  const glm::vec2 flat(v.x, v.z);
  const float speed = glm::length(flat);
  glm::vec3 heading = transform().forward();
  if (speed > 2.0f) heading = glm::vec3(flat.x, 0.0f, flat.y) / speed;
  heading.y = 0.0f;
  if (glm::length(heading) < 1e-3f) return false;
  heading = glm::normalize(heading);
  const float look = std::clamp(speed * kLookAheadSeconds, kMinLookMetres, kMaxLookMetres);
  // A wall or a pillar on the way holds the car in: the floor may end behind it.
  const glm::vec3 eye = transform().position() + glm::vec3(0.0f, kWallProbeLiftMetres, 0.0f);
  if (physics->raycast(eye, heading, look, kFloorLayers, false)) return false;
  const glm::vec3 probe = transform().position() + heading * look + glm::vec3(0.0f, kProbeLiftMetres, 0.0f);
  return !physics->raycast(probe, {0.0f, -1.0f, 0.0f}, kProbeDepthMetres, kFloorLayers, false);
}

void DerbyAutopilot::chase(std::string_view tag, core::GameObject* now) {
  auto* pilot = gameObject().getComponent<engine::vehicle::Autopilot>();
  if (!pilot) return;
  pilot->chaseTag = std::string(tag);
  // The autopilot retargets only twice a second: turn at once.
  if (now) {
    if (auto* driver = gameObject().getComponent<engine::vehicle::AiCarController>()) driver->setTarget(now);
  }
}

// The nearest rocket pick-up lying in the arena; a taken one stays in the scene, hidden.
core::GameObject* DerbyAutopilot::nearestAmmo() const {
  core::GameObject* best = nullptr;
  float bestDistance = 0.0f;
  const glm::vec3 p = transform().position();
  for (core::GameObject* o : world().liveObjects()) {
    if (!o->activeInHierarchy() || !o->compareTag("BulletRocket")) continue;
    const auto* ammo = o->getComponent<BulletDerby>();
    const auto* box = ammo ? ammo->box.get() : nullptr;
    if (!box || !box->enabled()) continue;
    const float d = glm::length(o->transform().position() - p);
    if (!best || d < bestDistance) {
      best = o;
      bestDistance = d;
    }
  }
  return best;
}

void DerbyAutopilot::goTo(glm::vec3 at) {
  goal_->transform().setPosition(at);
  chase(kGoalTag, goal_.get());
}

void DerbyAutopilot::fixedUpdate() {
  const auto* input = world().service<engine::vehicle::PlayerInput>();
  DerbyRun* r = run.get();
  auto* pilot = gameObject().getComponent<engine::vehicle::Autopilot>();
  if (!input || !input->autopilot || !r || !pilot) return;
  if (!goal_) {
    core::GameObject& mark = world().createObject("DerbyAutopilotGoal");
    mark.setTag(std::string(kGoalTag));
    goal_ = &mark;
    home_ = transform().position();
  }
  const float dt = core::Time::kFixedDeltaSeconds;
  sinceRocket_ += dt;
  const auto* car = gameObject().getComponent<engine::vehicle::CarController>();
  const bool driven = car && car->acceptsInput() && !r->gameFinished();

  const bool wasRetreating = retreating();
  retreat_ = std::max(0.0f, retreat_ - dt);
  auto* driver = gameObject().getComponent<engine::vehicle::AiCarController>();
  if (driven && floorEndsAhead()) {
    if (!wasRetreating) goTo(home_);
    retreat_ = kRetreatSeconds;
    // Slow: the driver brakes down to it and turns for home on the floor that is left.
    if (driver) driver->setMaxSpeedKmh(kRetreatKmh);
  }
  // Towards a pick-up slower the nearer it is, so the car drives over it instead of circling it.
  if (!retreating() && driver) {
    float kmh = pilot->maxSpeedKmh;
    core::GameObject* t = driver->target();
    if (t && (t == goal_.get() || t->compareTag("life")))
      kmh = std::clamp(glm::length(t->transform().position() - transform().position()) * kApproachKmhPerMetre, kApproachMinKmh, kmh);
    driver->setMaxSpeedKmh(kmh);
  }
  // Twice a second is as often as the autopilot retargets anyway.
  if (!retreating() && (wasRetreating || world().time().fixedStepCount % 25 == 0)) {
    const auto* self = gameObject().getComponent<PlayerDerbyScript>();
    const bool low = self && self->Health <= kLowHealth;
    core::GameObject* ammo = r->rocketsLeft() <= 0 ? nearestAmmo() : nullptr;
    if (low && anyActiveTagged(world(), "life")) chase("life", nullptr);
    else if (ammo) goTo(ammo->transform().position());
    else chase("opponent", nullptr);
  }
  // Only while the button could be pressed: the car is driven and the run is on.
  if (driven && r->rocketsLeft() > 0 && sinceRocket_ >= kRocketGapSeconds && anyActiveTagged(world(), "opponent")) {
    sinceRocket_ = 0.0f;
    r->ClickButtonRocket();
  }
}

}  // namespace velmora::game::derby
