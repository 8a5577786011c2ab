#pragma once
// The on-screen steering wheel: a finger drags it round its centre, the wheel turns with the
// finger and steers the player's car in proportion (the PlayerInput service's car.steer), and
// released it springs back to straight ahead. It steers only while the control settings make
// the wheel the player's scheme. Put it on a UI object with a RectTransform; its picture (a
// raycast-target image, on it or a child) takes the touches.
#include <optional>

#include <glm/glm.hpp>

#include "engine/ui/pointer_handler.h"

namespace velmora::engine::vehicle {

class SteeringWheel : public ui::PointerHandler {
  VELMORA_COMPONENT(SteeringWheel)
 public:
  float maxAngleDegrees = 180.0f;         // turned this far either way, the car steers fully
  float returnDegreesPerSecond = 900.0f;  // springing back, on the real clock (also in a pause)

  float angleDegrees() const { return angleDegrees_; }  // + clockwise on screen, which steers right
  bool isHeld() const { return finger_.has_value(); }

  void onPointerDown(const ui::PointerEvent& e) override;
  void onDrag(const ui::PointerEvent& e) override;
  void onPointerUp(const ui::PointerEvent& e) override;

 protected:
  void update() override;
  void onDisable() override;  // a hidden wheel lets go and leaves the car straight

 private:
  std::optional<float> pointerAngle(glm::vec2 screenPoint) const;  // degrees, none at the very centre
  void writeSteer();

  std::optional<int> finger_;  // the one pointer turning the wheel; others are ignored
  float lastPointerAngle_ = 0.0f;
  float angleDegrees_ = 0.0f;
  bool steering_ = false;  // wrote a steer that is not yet back to 0
};

}  // namespace velmora::engine::vehicle
