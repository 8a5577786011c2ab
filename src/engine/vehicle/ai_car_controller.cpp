#include "engine/vehicle/ai_car_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/constants.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/vehicle/car_controller.h"

namespace velmora::engine::vehicle {

namespace {

using core::kKmhPerMetrePerSecond;
// Braking the driver plans with: well inside what the tyres give (about 1.5 g), so it arrives
// at a corner slow enough even downhill.
constexpr float kPlannedBrakingMetresPerSecondSquared = 6.0f;
// Speed kept in a right-angle corner, as a share of the driver's maximum; sharper is slower.
constexpr float kRightAngleCornerShare = 0.4f;
// Chasing, the driver aims where the target will be this many seconds ahead at most.
constexpr float kMaxLeadSeconds = 1.0f;
// Corners are planned this far ahead along the line, and a corner's sharpness is the line's turn
// over this distance after its waypoint (about one banked-turn piece).
constexpr float kPlanMetres = 80.0f;
constexpr float kCornerSpanMetres = 16.0f;
// Past an open line's last point the driver aims this far on along its heading.
constexpr float kPastEndAimMetres = 40.0f;
// Throttle and brake ramp over this many km/h of speed error, so the driver does not pump.
constexpr float kSpeedErrorRangeKmh = 8.0f;

void collect(const core::GameObject& parent, std::vector<core::Ref<core::GameObject>>& out) {
  for (core::Transform* child : parent.transform().children()) {
    out.emplace_back(&child->gameObject());
    collect(child->gameObject(), out);
  }
}

float horizontalDistance(glm::vec3 a, glm::vec3 b) {
  const glm::vec2 d(a.x - b.x, a.z - b.z);
  return glm::length(d);
}

float angleBetweenDegrees(glm::vec3 a, glm::vec3 b) {
  const glm::vec2 u(a.x, a.z), v(b.x, b.z);
  const float lu = glm::length(u), lv = glm::length(v);
  if (lu < 1e-4f || lv < 1e-4f) return 0.0f;
  return glm::degrees(std::acos(std::clamp(glm::dot(u, v) / (lu * lv), -1.0f, 1.0f)));
}

}  // namespace

CarController* AiCarController::car() const { return gameObject().getComponent<CarController>(); }

void AiCarController::setWaypointContainer(core::GameObject* container) {
  container_ = container;
  refreshWaypoints();
  if (currentWaypoint_ >= static_cast<int>(waypoints_.size())) currentWaypoint_ = 0;
}

void AiCarController::refreshWaypoints() {
  waypoints_.clear();
  if (core::GameObject* c = container_.get()) collect(*c, waypoints_);
}

void AiCarController::setCurrentWaypoint(int index) {
  const int n = static_cast<int>(waypoints_.size());
  currentWaypoint_ = n > 0 ? ((index % n) + n) % n : 0;
  pastEnd_ = false;
}

void AiCarController::joinNearestAhead() {
  const glm::vec3 pos = transform().position();
  const glm::vec3 nose = transform().forward();
  int best = 0;
  float bestDistance = std::numeric_limits<float>::max();
  bool bestAhead = false;
  for (int i = 0; i < static_cast<int>(waypoints_.size()); ++i) {
    if (!waypoints_[i]) continue;
    const glm::vec3 to = waypoints_[i]->transform().position() - pos;
    const bool ahead = glm::dot(to, nose) > 0.0f;
    const float dist = glm::length(to);
    if ((ahead && !bestAhead) || (ahead == bestAhead && dist < bestDistance)) {
      best = i;
      bestDistance = dist;
      bestAhead = ahead;
    }
  }
  setCurrentWaypoint(best);
}

void AiCarController::resetToPose(bool keepVelocity) {
  physics::place(gameObject(), resetPose_.position, resetPose_.rotation, keepVelocity);
}

void AiCarController::start() {
  if (waypoints_.empty() && container_) refreshWaypoints();
  if (!waypoints_.empty() && waypoints_.front()) {
    const core::Transform& t = waypoints_.front()->transform();
    resetPose_ = {t.position(), t.rotation()};
  }
}

void AiCarController::onDisable() {
  if (CarController* c = car(); c && !advising_) c->clearDriverInput();
}

void AiCarController::onTriggerEnter(core::GameObject& other) {
  if (auto* zone = other.getComponent<BrakeZone>()) {
    inBrakeZone_ = true;
    brakeZoneSpeedKmh_ = zone->targetSpeedKmh;
  }
  if (handlesResetZones_ && !resetZoneTag_.empty() && other.compareTag(resetZoneTag_)) resetToPose(true);
}

void AiCarController::onTriggerExit(core::GameObject& other) {
  if (other.getComponent<BrakeZone>()) {
    inBrakeZone_ = false;
    brakeZoneSpeedKmh_ = 0.0f;
  }
}

void AiCarController::update() {
  CarController* c = car();
  // A car held at the start (input off) is waiting, not stuck.
  if (!c || !c->acceptsInput()) return;
  const StuckRecovery& r = stuckRecovery();
  const float speed = c->speedKmh();
  if (speed <= kStuckSpeedKmh && c->forwardSpeedMetresPerSecond() < kStuckForwardMetresPerSecond)
    stuckSeconds_ += world().time().deltaTime;
  if (!reversing_ && stuckSeconds_ >= r.reverseAfterSeconds) reversing_ = true;
  if (stuckSeconds_ >= r.forwardAfterSeconds || speed >= r.forwardAtSpeedKmh) {
    reversing_ = false;
    stuckSeconds_ = 0.0f;
  }
}

glm::vec3 AiCarController::aimPoint(float& cornerSpeedKmh) const {
  const glm::vec3 pos = transform().position();
  cornerSpeedKmh = maxSpeedKmh_;
  if (mode_ == DriverMode::ChaseTarget) {
    core::GameObject* t = target_.get();
    if (!t) return pos;
    glm::vec3 aim = t->transform().position();
    if (auto* b = t->getComponent<physics::RigidBody>()) {
      const CarController* c = car();
      const float ownSpeed = c ? c->speedKmh() / kKmhPerMetrePerSecond : 0.0f;
      const float lead = std::min(kMaxLeadSeconds, glm::length(aim - pos) / std::max(ownSpeed, 5.0f));
      aim += b->velocity() * lead;
    }
    return aim;
  }
  const int n = static_cast<int>(waypoints_.size());
  if (n == 0 || !waypoints_[currentWaypoint_]) return pos;
  const core::Transform& point = waypoints_[currentWaypoint_]->transform();
  const glm::vec3 wp = point.position();
  // Past an open line's end: on along the last point's heading, far enough to hold it straight.
  if (pastEnd_) return wp + point.forward() * kPastEndAimMetres;
  // Slow enough now for every corner of the stretch ahead: a corner's speed comes from how far
  // the line turns over the next kCornerSpanMetres after a waypoint, so a turn drawn with many
  // points is as slow as the same turn drawn with few.
  const auto at = [&](int k) -> const core::GameObject* {
    if (!loops_ && k >= n) return nullptr;
    return waypoints_[k % n].get();
  };
  float ahead = 0.0f;  // path distance from the car to waypoint k
  glm::vec3 from = pos;
  for (int k = currentWaypoint_, seen = 0; seen < n && ahead < kPlanMetres; ++k, ++seen) {
    const core::GameObject* wk = at(k);
    if (!wk) break;
    const glm::vec3 pk = wk->transform().position();
    ahead += horizontalDistance(from, pk);
    float turn = 0.0f, span = 0.0f;
    glm::vec3 before = from, corner = pk;
    for (int j = k + 1, more = 0; more < n && span < kCornerSpanMetres; ++j, ++more) {
      const core::GameObject* wj = at(j);
      if (!wj) break;
      const glm::vec3 pj = wj->transform().position();
      // The car's own first corner is new every step; the line's corners come from the cache.
      turn += j == k + 1 && k == currentWaypoint_ ? angleBetweenDegrees(corner - before, pj - corner)
                                                  : cornerDegrees((j - 1) % n, before, corner, pj);
      span += horizontalDistance(corner, pj);
      before = corner;
      corner = pj;
    }
    const float share = 1.0f - (1.0f - kRightAngleCornerShare) * std::clamp(turn / 90.0f, 0.0f, 1.0f);
    const float cornerSpeed = maxSpeedKmh_ * share / kKmhPerMetrePerSecond;
    // Fast enough now to still slow to the corner speed by the waypoint.
    const float d = std::max(0.0f, ahead - static_cast<float>(passRadiusMetres_));
    const float allowed = std::sqrt(cornerSpeed * cornerSpeed + 2.0f * kPlannedBrakingMetresPerSecondSquared * d);
    cornerSpeedKmh = std::min(cornerSpeedKmh, allowed * kKmhPerMetrePerSecond);
    from = pk;
  }
  return wp;
}

float AiCarController::cornerDegrees(int index, glm::vec3 before, glm::vec3 at, glm::vec3 after) const {
  if (static_cast<std::size_t>(index) >= corners_.size()) corners_.resize(waypoints_.size());
  Corner& c = corners_[index];
  if (!c.known || c.before != before || c.at != at || c.after != after)
    c = {before, at, after, angleBetweenDegrees(at - before, after - at), true};
  return c.degrees;
}

void AiCarController::fixedUpdate() {
  CarController* c = car();
  if (!c) return;
  const glm::vec3 pos = transform().position();
  const int n = static_cast<int>(waypoints_.size());
  if (mode_ == DriverMode::FollowWaypoints && n > 0 && waypoints_[currentWaypoint_]) {
    core::GameObject& wp = *waypoints_[currentWaypoint_];
    if (horizontalDistance(pos, wp.transform().position()) < static_cast<float>(passRadiusMetres_)) {
      resetPose_ = {wp.transform().position(), wp.transform().rotation()};
      if (!loops_ && currentWaypoint_ == n - 1) {
        if (!pastEnd_) ++laps_;
        pastEnd_ = true;
      } else if (++currentWaypoint_ >= n) {
        currentWaypoint_ = 0;
        ++laps_;
      }
    }
  }

  float cornerKmh = maxSpeedKmh_;
  const glm::vec3 aim = aimPoint(cornerKmh);
  CarInput in{};
  const glm::vec3 local = glm::conjugate(transform().rotation()) * (aim - pos);
  if (glm::length(glm::vec2(local.x, local.z)) < 0.01f) {
    drive(*c, in);  // nothing to drive to: coast
    return;
  }
  const float angle = glm::degrees(std::atan2(local.x, local.z));
  in.steer = std::clamp(angle / c->definition().maxSteerAngleDegrees, -1.0f, 1.0f);

  float desired = std::min(maxSpeedKmh_, cornerKmh);
  if (inBrakeZone_) desired = std::min(desired, brakeZoneSpeedKmh_);
  // A target well off the nose needs a tight turn first.
  desired = std::min(desired, maxSpeedKmh_ * std::clamp(1.0f - std::abs(angle) / 120.0f, 0.3f, 1.0f));
  const float speed = c->speedKmh();
  if (speed < desired) {
    in.throttle = std::clamp((desired - speed) / kSpeedErrorRangeKmh, 0.2f, 1.0f);
  } else if (speed > desired + 2.0f && c->forwardSpeedMetresPerSecond() > 1.0f) {
    in.brake = std::clamp((speed - desired) / kSpeedErrorRangeKmh, 0.2f, 1.0f);
  }
  if (reversing_) {
    // Backing up, the nose swings the other way.
    in = CarInput{.throttle = -1.0f, .steer = -in.steer};
  }
  drive(*c, in);
}

void AiCarController::drive(CarController& car, const CarInput& input) {
  decision_ = input;
  if (!advising_) car.setDriverInput(input);
}

AiCarController& playerCarDriver(core::GameObject& car) {
  AiCarController* d = car.getComponent<AiCarController>();
  if (!d) d = &car.addComponent<AiCarController>();
  d->setHandlesResetZones(false);
  return *d;
}

}  // namespace velmora::engine::vehicle
