#pragma once
// Spins a UI object about its own forward axis while `rotate` is on, counter-clockwise on
// screen (the loading panel's wheel).
#include "engine/core/component.h"

namespace velmora::game::extras {

class UIrotate : public engine::core::Component {
  VELMORA_COMPONENT(UIrotate)

 public:
  float RotationSpeed = 120.0f;  // degrees per second of game time: a turn in 3 s
  bool rotate = true;

  VELMORA_FIELDS(RotationSpeed, rotate)

 protected:
  void update() override;
};

}  // namespace velmora::game::extras
