#include "engine/vehicle/chase_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace velmora::engine::vehicle {

namespace {

// Degrees about the vertical axis: 0 faces +Z, 90 faces +X.
float headingOf(const core::Transform& t, float fallback) {
  const glm::vec3 f = t.forward();
  if (f.x * f.x + f.z * f.z < 1e-6f) return fallback;  // pointing straight up or down
  return glm::degrees(std::atan2(f.x, f.z));
}

// The speed that sets the look-ahead follows the target's over about a third of a second.
constexpr float kSpeedSmoothingPerSecond = 3.0f;

// Maps to -180 up to but not including 180: 350 becomes -10. fmod keeps the sign, hence the extra
// turn for negatives.
float wrapDegrees(float a) {
  a = std::fmod(a + 180.0f, 360.0f);
  if (a < 0.0f) a += 360.0f;
  return a - 180.0f;
}

}  // namespace

void ChaseCamera::setTarget(core::GameObject* target) {
  target_ = target;
  hasState_ = false;
}

void ChaseCamera::attach(core::GameObject& mount) { mount_ = &mount; }

void ChaseCamera::detach() {
  mount_ = nullptr;
  // From wherever the mount left it, the car would be out of the picture while the height caught up.
  if (target_) snapBehindTarget();
}

void ChaseCamera::placeAt(glm::vec3 position) {
  transform().setPosition(position);
  smoothedY_ = position.y - height;
  hasState_ = true;
}

void ChaseCamera::snapBehindTarget() {
  const core::Transform& t = target_->transform();
  headingDegrees_ = headingOf(t, headingDegrees_);
  smoothedY_ = t.position().y;
  lastTargetPosition_ = t.position();
  speed_ = 0.0f;
  hasState_ = true;
}

void ChaseCamera::lateUpdate() {
  if (core::GameObject* m = mount_.get()) {
    transform().setPosition(m->transform().position());
    transform().setRotation(m->transform().rotation());
    return;
  }
  core::GameObject* target = target_.get();
  if (!target) return;
  if (!hasState_ || glm::distance(target->transform().position(), lastTargetPosition_) > jumpMetres) snapBehindTarget();
  const float dt = world().time().deltaTime;
  const core::Transform& t = target->transform();
  const glm::vec3 tp = t.position();
  if (dt > 0.0f) {
    const float now = glm::length(glm::vec2(tp.x - lastTargetPosition_.x, tp.z - lastTargetPosition_.z)) / dt;
    speed_ += (now - speed_) * (1.0f - std::exp(-kSpeedSmoothingPerSecond * dt));
  }
  lastTargetPosition_ = tp;
  // Frame-rate independent smoothing: the gap shrinks by the same share per second at any rate.
  const float turn = 1.0f - std::exp(-followPerSecond * dt);
  const float rise = 1.0f - std::exp(-heightPerSecond * dt);
  headingDegrees_ += wrapDegrees(headingOf(t, headingDegrees_) - headingDegrees_) * turn;
  smoothedY_ += (tp.y - smoothedY_) * rise;
  const float h = glm::radians(headingDegrees_);
  const glm::vec3 back(std::sin(h), 0.0f, std::cos(h));
  const glm::vec3 base(tp.x, smoothedY_, tp.z);
  transform().setPosition(base - back * distance + glm::vec3(0.0f, height, 0.0f));
  const float ahead =
      std::min(lookAheadMetres + speed_ * lookAheadSeconds, std::max(lookAheadMetres, maxLookAheadMetres));
  transform().lookAt(base + back * ahead + glm::vec3(0.0f, lookHeightMetres, 0.0f));
}

}  // namespace velmora::engine::vehicle
