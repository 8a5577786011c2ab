#pragma once
// The loading panel's fire: the picture's texture scrolls sideways by `speed` every frame. The
// step is per frame, not per second, so the fire runs with the frame rate: the loading panel is a
// short effect, not a clock.
#include "engine/core/component.h"
#include "engine/render/material.h"

namespace velmora::game::extras {

class FireLoading : public engine::core::Component {
  VELMORA_COMPONENT(FireLoading)

 public:
  engine::render::SharedMaterial materialFire;  // its image's material, taken at start
  float speed = 0.01f;                          // texture widths per frame (scene setting)
  float offset = 0.0f;                          // the horizontal texture offset now

  VELMORA_FIELDS(speed, offset)

 protected:
  void start() override;
  void update() override;
};

}  // namespace velmora::game::extras
