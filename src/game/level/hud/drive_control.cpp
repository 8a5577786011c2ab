/*
 * Writes a control's value, 1 while pressed and 0 once let go, into the car input of the
 * PlayerInput service.
 */
#include "game/level/hud/drive_control.h"

#include "engine/core/world.h"
#include "engine/vehicle/player_input.h"

namespace velmora::game::level {

void DriveControl::apply(float value) {
  auto* input = world().service<engine::vehicle::PlayerInput>();
  if (!input) return;
  switch (axis_) {
    case Axis::Throttle:
      input->car.throttle = value;
      break;
    case Axis::Brake:
      input->car.brake = value;
      break;
    case Axis::SteerLeft:
      // Both buttons share one steer value: full left is -1, full right is 1.
      input->car.steer = -value;
      input->steerFromKeys = true;
      break;
    case Axis::SteerRight:
      input->car.steer = value;
      input->steerFromKeys = true;
      break;
  }
}

}  // namespace velmora::game::level
