#pragma once
// The on-screen pedals and steer buttons: each holds its input while a finger is on it, as a
// phone's controls do, and lets go when it is hidden under a panel.
#include "engine/ui/pointer_handler.h"

namespace velmora::game::level {

class DriveControl : public engine::ui::PointerHandler {
  VELMORA_COMPONENT(DriveControl)
 public:
  enum class Axis { Throttle, Brake, SteerLeft, SteerRight };
  explicit DriveControl(Axis axis) : axis_(axis) {}
  void onPointerDown(const engine::ui::PointerEvent&) override { apply(1.0f); }
  void onPointerUp(const engine::ui::PointerEvent&) override { apply(0.0f); }

 protected:
  // A control hidden under a panel lets go, or the car would drive on by itself.
  void onDisable() override { apply(0.0f); }

 private:
  void apply(float value);
  Axis axis_;
};

}  // namespace velmora::game::level
