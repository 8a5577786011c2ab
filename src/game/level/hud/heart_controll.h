#pragma once
// A heart picture that sinks into its place on the HUD canvas; positions are canvas units.
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace velmora::game::level {

class HeartControll : public engine::core::Component {
  VELMORA_COMPONENT(HeartControll)

 public:
  float height = 50.0f;  // canvas units above the place it starts at
  float time = 5.0f;     // seconds of game time to sink

  VELMORA_FIELDS(height, time)

  // Puts the heart `height` above pos and moves it down to pos in `time` seconds.
  void CallStart(glm::vec2 pos);
  // Removes the heart's object (at the end of this frame).
  void CallDistroy();
};

}  // namespace velmora::game::level
