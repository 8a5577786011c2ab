#include "game/derby/derby_autopilot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>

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
#include "game/state/layers.h"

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
constexpr float kWallProbeLiftMetres = 0.5f;  // a wall is looked for at bumper height
constexpr float kFloorStepMetres = 2.0f;      // floor along a way is looked for this often
constexpr int kDetourDirections = 12;         // a way round is looked for every 30 degrees
constexpr float kDetourMetres = 10.0f;        // this far from the car
// Towards a pick-up: this much speed per metre still to go, and never slower than the minimum.
constexpr float kApproachKmhPerMetre = 4.0f;
constexpr float kApproachMinKmh = 20.0f;
constexpr int kRetargetSteps = 25;  // the goal is chosen again twice a second
constexpr float kRetargetSeconds = kRetargetSteps * core::Time::kFixedDeltaSeconds;
// A pick-up not reached after this long is left alone for the second while.
constexpr float kGiveUpSeconds = 12.0f;
constexpr float kGiveUpForSeconds = 30.0f;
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
  // Along the way it moves, backwards too (a stuck car reverses).
  if (speed > 0.5f) heading = glm::vec3(flat.x, 0.0f, flat.y) / speed;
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

bool DerbyAutopilot::floorUnder(glm::vec3 at) const {
  const auto* physics = world().service<engine::physics::PhysicsWorld>();
  if (!physics) return true;
  const glm::vec3 probe(at.x, transform().position().y + kProbeLiftMetres, at.z);
  return physics->raycast(probe, {0.0f, -1.0f, 0.0f}, kProbeDepthMetres, kFloorLayers, false).has_value();
}

bool DerbyAutopilot::floorAllTheWay(glm::vec3 from, glm::vec3 to) const {
  const glm::vec3 way(to.x - from.x, 0.0f, to.z - from.z);
  const float length = glm::length(way);
  const int steps = static_cast<int>(length / kFloorStepMetres);
  for (int i = 1; i <= steps; ++i) {
    if (!floorUnder(from + way * (static_cast<float>(i) * kFloorStepMetres / length))) return false;
  }
  return true;
}

glm::vec3 DerbyAutopilot::retreatPoint() const {
  const glm::vec3 p = transform().position();
  if (floorAllTheWay(p, home_)) return home_;
  glm::vec3 heading = transform().forward();
  if (const auto* body = gameObject().getComponent<engine::physics::RigidBody>()) {
    const glm::vec3 v = body->velocity();
    if (glm::length(glm::vec2(v.x, v.z)) > 0.5f) heading = v;
  }
  heading.y = 0.0f;
  if (glm::length(heading) < 1e-3f) return home_;
  return p - glm::normalize(heading) * kRetreatBackMetres;
}

bool DerbyAutopilot::detourPoint(glm::vec3& at) const {
  const auto* physics = world().service<engine::physics::PhysicsWorld>();
  const auto* driver = gameObject().getComponent<engine::vehicle::AiCarController>();
  const core::GameObject* target = driver ? driver->target() : nullptr;
  if (!physics || !target) return false;
  const glm::vec3 p = transform().position();
  const glm::vec3 goal = target->transform().position();
  const glm::vec3 eye = p + glm::vec3(0.0f, kWallProbeLiftMetres, 0.0f);
  // Of the points round the car that it can drive to straight, on floor all the way, the one
  // nearest the target: out of a corner between a wall and a ramp's side, that is round the ramp.
  bool found = false;
  float best = 0.0f;
  for (int i = 0; i < kDetourDirections; ++i) {
    const float angle = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(kDetourDirections);
    const glm::vec3 way(std::sin(angle), 0.0f, std::cos(angle));
    const glm::vec3 point = p + way * kDetourMetres;
    if (physics->raycast(eye, way, kDetourMetres, kFloorLayers, false) || !floorAllTheWay(p, point)) continue;
    const float d = glm::length(glm::vec2(goal.x - point.x, goal.z - point.z));
    if (!found || d < best) {
      found = true;
      best = d;
      at = point;
    }
  }
  return found;
}

core::GameObject* DerbyAutopilot::hazardAhead() const {
  const auto* physics = world().service<engine::physics::PhysicsWorld>();
  const auto* body = gameObject().getComponent<engine::physics::RigidBody>();
  if (!physics || !body) return nullptr;
  const glm::vec3 v = body->velocity();
  const float speed = glm::length(glm::vec2(v.x, v.z));
  if (speed < 1.0f) return nullptr;
  const glm::vec3 heading = glm::normalize(glm::vec3(v.x, 0.0f, v.z));
  const glm::vec3 side(heading.z, 0.0f, -heading.x);
  const float look = std::clamp(speed * kLookAheadSeconds * 1.5f, kMinLookMetres, kMaxLookMetres);
  const glm::vec3 eye = transform().position() + glm::vec3(0.0f, kWallProbeLiftMetres, 0.0f);
  for (const float offset : {0.0f, 1.0f, -1.0f}) {
    const auto hit = physics->raycast(eye + side * offset, heading, look, kFloorLayers, false);
    core::GameObject* o = hit ? hit->object.get() : nullptr;
    if (o && o->compareTag(state::tags::kDestructor)) return o;
  }
  return nullptr;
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
    if (!o->activeInHierarchy() || !o->compareTag(state::tags::kRocket)) continue;
    const auto* ammo = o->getComponent<BulletDerby>();
    const auto* box = ammo ? ammo->box.get() : nullptr;
    const bool givenUp = std::any_of(ammoGivenUp_.begin(), ammoGivenUp_.end(), [&](const GivenUp& g) {
      return g.seconds > 0.0f && glm::length(o->transform().position() - g.at) < kSamePlaceMetres;
    });
    if (!box || !box->enabled() || givenUp) continue;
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

// A pick-up it cannot reach straight (up on an island, behind a wall) is left alone a while. The
// place counts, not the pick-up: two rocket pick-ups may lie on one place behind the same wall.
void DerbyAutopilot::pursue(std::string_view tag, core::GameObject* pickUp) {
  const bool forPickUp = pickUp || tag == state::tags::kLife;
  const bool life = tag == state::tags::kLife;
  const glm::vec3 at = pickUp ? pickUp->transform().position() : glm::vec3(0.0f);
  const bool samePlace = life || (pickUp && pursued_ && glm::length(at - pursuedAt_) < kSamePlaceMetres);
  const bool same = forPickUp && samePlace && life == pursuingLife_;
  pursuedFor_ = same ? pursuedFor_ + kRetargetSeconds : 0.0f;
  pursued_ = pickUp;
  pursuedAt_ = at;
  pursuingLife_ = life;
  if (forPickUp && pursuedFor_ > kGiveUpSeconds) {
    // Each kind keeps its own wait, so giving up the other does not bring this one back.
    if (life) {
      lifeGivenUpFor_ = kGiveUpForSeconds;
    } else {
      // Over the place whose wait ends first.
      auto slot = std::min_element(ammoGivenUp_.begin(), ammoGivenUp_.end(),
                                   [](const GivenUp& a, const GivenUp& b) { return a.seconds < b.seconds; });
      *slot = {at, kGiveUpForSeconds};
    }
    pursuedFor_ = 0.0f;
    chase(state::tags::kOpponent, nullptr);
    return;
  }
  if (pickUp)
    goTo(pickUp->transform().position());
  else
    chase(tag, nullptr);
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
  lifeGivenUpFor_ = std::max(0.0f, lifeGivenUpFor_ - dt);
  for (GivenUp& g : ammoGivenUp_) g.seconds = std::max(0.0f, g.seconds - dt);
  const auto* car = gameObject().getComponent<engine::vehicle::CarController>();
  const bool driven = car && car->acceptsInput() && !r->gameFinished();

  const bool wasRetreating = retreating();
  retreat_ = std::max(0.0f, retreat_ - dt);
  auto* driver = gameObject().getComponent<engine::vehicle::AiCarController>();
  if (driven && floorEndsAhead()) {
    if (!wasRetreating) goTo(retreatPoint());
    retreat_ = kRetreatSeconds;
    // Slow: the driver brakes down to it and turns for home on the floor that is left.
    if (driver) driver->setMaxSpeedKmh(kRetreatKmh);
  } else if (core::GameObject* hazard = driven && !wasRetreating ? hazardAhead() : nullptr) {
    // Past the block on the side the car already leans to, as a driver swerves round it.
    const glm::vec3 at = hazard->transform().position();
    const glm::vec3 toBlock(at.x - transform().position().x, 0.0f, at.z - transform().position().z);
    if (glm::length(toBlock) > 0.1f) {
      const glm::vec3 along = glm::normalize(toBlock);
      const glm::vec3 across(along.z, 0.0f, -along.x);
      const float lean = glm::dot(across, transform().forward()) >= 0.0f ? 1.0f : -1.0f;
      goTo(at + across * (lean * kSwerveClearMetres) + along * kSwervePastMetres);
      retreat_ = kSwerveSeconds;
    }
  }
  // Backed out from a wall on the way to its target: round it, not into it again.
  const bool reversing = driver && driver->reversing();
  glm::vec3 detour{0.0f};
  if (driven && wasReversing_ && !reversing && !retreating() && detourPoint(detour)) {
    goTo(detour);
    retreat_ = kDetourSeconds;
  }
  wasReversing_ = reversing;
  // Towards a pick-up slower the nearer it is, so the car drives over it instead of circling it.
  if (!retreating() && driver) {
    float kmh = pilot->maxSpeedKmh;
    core::GameObject* t = driver->target();
    if (t && (t == goal_.get() || t->compareTag(state::tags::kLife)))
      kmh = std::clamp(glm::length(t->transform().position() - transform().position()) * kApproachKmhPerMetre,
                       kApproachMinKmh, kmh);
    driver->setMaxSpeedKmh(kmh);
  }
  // Twice a second is as often as the autopilot retargets anyway, and at once after a retreat.
  if (!retreating() && (wasRetreating || world().time().fixedStepCount % kRetargetSteps == 0)) {
    const auto* self = gameObject().getComponent<PlayerDerbyScript>();
    const bool low = self && healthAtOrBelow(self->Health, self->fullHealth, kLowHealthPercent);
    core::GameObject* ammo = r->rocketsLeft() <= kFetchAmmoAtRockets ? nearestAmmo() : nullptr;
    const bool lifeFound = anyActiveTagged(world(), state::tags::kLife) && lifeGivenUpFor_ <= 0.0f;
    if (low && lifeFound)
      pursue(state::tags::kLife, nullptr);
    else if (ammo)
      pursue(kGoalTag, ammo);
    else
      pursue(state::tags::kOpponent, nullptr);
  }
  // Only while the button could be pressed: the car is driven and the run is on.
  if (driven && r->rocketsLeft() > 0 && sinceRocket_ >= kRocketGapSeconds &&
      anyActiveTagged(world(), state::tags::kOpponent)) {
    sinceRocket_ = 0.0f;
    r->ClickButtonRocket();
  }
}

}  // namespace velmora::game::derby
