#include "engine/vehicle/steering_wheel.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/vehicle/control_settings.h"
#include "engine/vehicle/player_input.h"

namespace velmora::engine::vehicle {

namespace {
// Within this share of the wheel's half size a finger's angle jumps wildly with each pixel.
constexpr float kDeadCentreShare = 0.15f;
}  // namespace

std::optional<float> SteeringWheel::pointerAngle(glm::vec2 p) const {
  const auto* rt = gameObject().getComponent<ui::RectTransform>();
  if (!rt) return std::nullopt;
  const ui::Rect r = rt->screenRect();
  const glm::vec2 d = p - r.center();
  if (glm::length(d) < kDeadCentreShare * 0.5f * std::min(r.size.x, r.size.y)) return std::nullopt;
  // Screen y runs down, so the angle grows clockwise as the player sees it.
  return glm::degrees(std::atan2(d.y, d.x));
}

void SteeringWheel::onPointerDown(const ui::PointerEvent& e) {
  PointerHandler::onPointerDown(e);
  if (finger_) return;
  finger_ = e.pointerId;
  lastPointerAngle_ = pointerAngle(e.position).value_or(0.0f);
}

void SteeringWheel::onDrag(const ui::PointerEvent& e) {
  PointerHandler::onDrag(e);
  if (finger_ != e.pointerId) return;
  const std::optional<float> a = pointerAngle(e.position);
  if (!a) return;
  // The shortest way round, so crossing the left side (+-180) is a small turn, not a full one.
  float delta = *a - lastPointerAngle_;
  delta -= 360.0f * std::round(delta / 360.0f);
  lastPointerAngle_ = *a;
  angleDegrees_ = std::clamp(angleDegrees_ + delta, -maxAngleDegrees, maxAngleDegrees);
  writeSteer();
}

void SteeringWheel::onPointerUp(const ui::PointerEvent& e) {
  PointerHandler::onPointerUp(e);
  if (finger_ == e.pointerId) finger_.reset();
}

void SteeringWheel::update() {
  if (finger_ || angleDegrees_ == 0.0f) return;
  const float step = returnDegreesPerSecond * world().time().unscaledDeltaTime;
  angleDegrees_ = std::abs(angleDegrees_) <= step ? 0.0f : angleDegrees_ - std::copysign(step, angleDegrees_);
  writeSteer();
}

void SteeringWheel::onDisable() {
  finger_.reset();
  angleDegrees_ = 0.0f;
  if (steering_) writeSteer();
}

void SteeringWheel::writeSteer() {
  // The picture turns with the wheel: clockwise on screen is a negative turn about the screen axis.
  transform().setLocalEulerAngles({0.0f, 0.0f, -angleDegrees_});
  if (!controlSettings().steeringWheelControl) return;
  auto* player = world().service<PlayerInput>();
  if (!player || maxAngleDegrees <= 0.0f) return;
  player->car.steer = std::clamp(angleDegrees_ / maxAngleDegrees, -1.0f, 1.0f);
  player->steerFromKeys = false;
  // Once straight again the wheel stops writing, so the keys keep the steering they set.
  steering_ = angleDegrees_ != 0.0f;
}

}  // namespace velmora::engine::vehicle
