#include "engine/vehicle/novice_bot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/rigid_body.h"
#include "engine/vehicle/player_input.h"
#include "engine/vehicle/road_line.h"

namespace velmora::engine::vehicle {

namespace {

// Physics steps between seeing and pressing.
const int kDelaySteps = static_cast<int>(std::lround(NoviceBot::kReactionSeconds / core::Time::kFixedDeltaSeconds));
// A new player looks at the road a short way ahead of the bonnet, further the faster they go.
constexpr float kMinAheadMetres = 8.0f;
constexpr float kAheadSeconds = 0.7f;
// Inside this many degrees off the aim the keys stay off.
constexpr float kStraightDegrees = 2.0f;

}  // namespace

void NoviceBot::setPath(core::GameObject* pointsParent) {
  line_ = pointsParent ? RoadLine(linePoints(*pointsParent)) : RoadLine();
}

void NoviceBot::onEnable() {
  seen_.clear();
  steerHeld_ = 0;
}

void NoviceBot::onDisable() {
  if (auto* input = world().service<PlayerInput>()) input->car = {};
  seen_.clear();
  steerHeld_ = 0;
}

int NoviceBot::decide() const {
  if (line_.size() < 2) return 0;
  const core::Transform& t = transform();
  const glm::vec3 nose = t.rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
  const auto* body = gameObject().getComponent<physics::RigidBody>();
  const float speed = body ? glm::length(body->velocity()) : 0.0f;
  const glm::vec3 aim = line_.pointAhead(t.position(), std::max(kMinAheadMetres, speed * kAheadSeconds));
  const glm::vec2 toAim(aim.x - t.position().x, aim.z - t.position().z);
  const glm::vec2 heading(nose.x, nose.z);
  if (glm::length(toAim) < 1e-3f || glm::length(heading) < 1e-3f) return 0;
  // +X is the right of a car facing +Z: an aim to the right makes the 2D cross product negative.
  const float cross = heading.x * toAim.y - heading.y * toAim.x;
  const float cosA = glm::dot(heading, toAim) / (glm::length(heading) * glm::length(toAim));
  const float degrees = glm::degrees(std::acos(std::clamp(cosA, -1.0f, 1.0f)));
  if (degrees < kStraightDegrees) return 0;
  return cross < 0.0f ? 1 : -1;
}

void NoviceBot::fixedUpdate() {
  seen_.push_back(decide());
  while (static_cast<int>(seen_.size()) > kDelaySteps) {
    steerHeld_ = seen_.front();
    seen_.pop_front();
  }
  if (auto* input = world().service<PlayerInput>()) {
    input->car.steer = static_cast<float>(steerHeld_);
    input->steerFromKeys = true;
    input->car.throttle = 1.0f;
    input->car.brake = 0.0f;
    input->car.handbrake = 0.0f;
  }
}

}  // namespace velmora::engine::vehicle
