#pragma once
// Turns its object steadily about its own forward axis, clockwise as the screen shows a UI
// object (the opposite sense to UIrotate).
#include "engine/core/component.h"

namespace velmora::game::extras {

class RoateObject : public engine::core::Component {
  VELMORA_COMPONENT(RoateObject)

 public:
  int RotationSpeed = 10;  // degrees per second of game time

  VELMORA_FIELDS(RotationSpeed)

 protected:
  void update() override;
};

}  // namespace velmora::game::extras
