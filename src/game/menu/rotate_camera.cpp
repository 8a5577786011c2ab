/*
 * Turns pointer travel, or elapsed time while nobody drags, into yaw and pitch, and sets the
 * camera's rotation and position around the target from them. RotateCameraView passes the pointer
 * events on; the handlers gather travel and switch isDrag, and place() spends that travel in
 * lateUpdate. isDrag is static, so it is shared by every instance.
 */
#include "game/menu/rotate_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/platform.h"
#include "engine/platform/window/input.h"

namespace velmora::game::menu {

namespace core = engine::core;
namespace ui = engine::ui;
using engine::platform::Input;
using engine::platform::TouchPhase;

// At most one turn is added or removed: with a max of 80, 400 becomes 40, but 800 becomes 440 and
// is cut to 80.
float RotateCamera::ClampAngle(float angle, float min, float max) {
  if (angle < -360.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  return std::clamp(angle, min, max);
}

void RotateCamera::start() {
  isDrag = false;
  const glm::vec3 angles = transform().eulerAngles();
  x = angles.y;
  y = angles.x;
  if (auto* body = gameObject().getComponent<engine::physics::RigidBody>()) {
    engine::physics::AxisLocks locks = body->locks();
    locks.rotationX = locks.rotationY = locks.rotationZ = true;
    body->setLocks(locks);
  }
  place();
  // A low view along the car's flank for the first look; the placement lifts it from there.
  y = kStartPitchDegrees;
}

void RotateCamera::update() { endDragOnSecondFinger(); }

void RotateCamera::lateUpdate() {
  if (!target) return;
  place();
}

void RotateCamera::place() {
  core::GameObject* spot = target.get();
  if (!spot) return;
  // Screen pixels run down; the orbit's pitch follows the pointer going up.
  const glm::vec2 moved{movedThisFrame_.x, -movedThisFrame_.y};
  // Cleared even without a drag, so travel gathered while EnableTouch is off cannot make the view
  // jump later.
  movedThisFrame_ = glm::vec2(0.0f);
  if (isDrag) {
    // With xSpeed at 100, 10 pixels turn the view 8 degrees on a phone and 2 degrees elsewhere.
    const float scale = onPhone() ? kTouchDegreesPerPixel : kPointerAxisFactor * kPointerAxisPerPixel;
    x += moved.x * xSpeed * scale;
    y -= moved.y * ySpeed * scale;
  } else {
    x += rotationSpeed * world().time().deltaTime * xSpeed * kPointerAxisFactor;
  }
  y = ClampAngle(y, yMinLimit, yMaxLimit);
  const glm::quat rotation = core::Transform::fromEuler({y, x, 0.0f});
  transform().setRotation(rotation);
  // Steps back by distance along the view's own axis, which keeps the target in the middle.
  transform().setPosition(rotation * glm::vec3(0.0f, 0.0f, -distance) + spot->transform().position());
}

bool RotateCamera::onPhone() const {
  auto* platform = world().service<engine::platform::Platform>();
  return platform && platform->isAndroid();
}

int RotateCamera::fingersDown() const {
  int fingers = static_cast<int>(heldOnView_.size());
  if (auto* input = world().service<Input>()) {
    const auto& touches = input->touches();
    // A finger on the view can be in both counts, so the larger is taken, not the sum.
    fingers = std::max(fingers, static_cast<int>(std::count_if(touches.begin(), touches.end(), [](const auto& t) {
                         return t.phase != TouchPhase::Ended;
                       })));
  }
  return fingers;
}

void RotateCamera::endDragOnSecondFinger() {
  // Two fingers are a pinch or a stray palm, never a turn of the view.
  if (onPhone() && EnableTouch && fingersDown() > 1) isDrag = false;
}

void RotateCamera::onPointerDown(const ui::PointerEvent& e) {
  heldOnView_.insert(e.pointerId);
  endDragOnSecondFinger();
  // A later pointer does not take over when the first lifts; the next press becomes the primary
  // one.
  if (primaryPointer_ >= 0) return;
  primaryPointer_ = e.pointerId;
  mouseDownPosition = e.position;
  isMousePressed = true;
}

void RotateCamera::onDrag(const ui::PointerEvent& e) {
  endDragOnSecondFinger();
  if (e.pointerId != primaryPointer_) return;
  // A run-out left from the last release would otherwise end this new drag.
  cancelInvoke("StartCounting");
  movedThisFrame_ += e.delta;
  // A drag over the garage view turns it, unless a notice covers the garage or a second finger
  // is down.
  if (EnableTouch && !(onPhone() && fingersDown() > 1)) isDrag = true;
}

void RotateCamera::onPointerUp(const ui::PointerEvent& e) {
  heldOnView_.erase(e.pointerId);
  endDragOnSecondFinger();
  if (e.pointerId != primaryPointer_) return;
  primaryPointer_ = -1;
  isMousePressed = false;
  mouseUpPosition = e.position;
  xMouseMoved = std::abs(mouseUpPosition.x - mouseDownPosition.x);
  yMouseMoved = std::abs(mouseUpPosition.y - mouseDownPosition.y);
  if (!EnableTouch) return;
  // Both axes must reach 5 pixels: a release 200 across and 3 down ends the drag at once.
  // Otherwise isDrag stays true, holding back the automatic orbit, until StartCounting clears it.
  if (xMouseMoved >= kRunOutMinTravelPixels && yMouseMoved >= kRunOutMinTravelPixels) {
    cancelInvoke("StartCounting");  // one run-out at a time
    invokeRepeating("StartCounting", kRunOutIntervalSeconds, kRunOutIntervalSeconds, [this] { StartCounting(); });
  } else {
    isDrag = false;
  }
}

void RotateCamera::StartCounting() {
  counter += world().time().deltaTime;
  if (counter <= kRunOutSeconds) return;
  isDrag = false;
  cancelInvoke("StartCounting");
}

// A primaryPointer_ left set would make onPointerDown pass over later presses, and an id left in
// heldOnView_ would count as an extra finger on a phone.
void RotateCamera::releasePointers() {
  heldOnView_.clear();
  primaryPointer_ = -1;
  movedThisFrame_ = glm::vec2(0.0f);
  isMousePressed = false;
  isDrag = false;
  cancelInvoke("StartCounting");
}

void RotateCameraView::onPointerDown(const ui::PointerEvent& e) {
  if (auto* c = camera.get()) c->onPointerDown(e);
}

void RotateCameraView::onDrag(const ui::PointerEvent& e) {
  if (auto* c = camera.get()) c->onDrag(e);
}

void RotateCameraView::onPointerUp(const ui::PointerEvent& e) {
  if (auto* c = camera.get()) c->onPointerUp(e);
}

void RotateCameraView::onDisable() {
  if (auto* c = camera.get()) c->releasePointers();
}

}  // namespace velmora::game::menu
