#pragma once
// On a level's root: every frame, each blob shadow in the world is laid on the surface under its
// object (the track, or the land far below), found with a ray straight down. Without it a
// shadow floats a fixed height under its car, which shows wrong on a bank or in a jump. Only
// while the world is drawn: headless the rays would serve nobody.
#include "engine/core/component.h"

namespace velmora::game::level {

class ShadowsOnTrack : public engine::core::Component {
  VELMORA_COMPONENT(ShadowsOnTrack)
 public:
  // How far down the ray looks: past the land under the highest track.
  static constexpr float kMaxHeightMetres = 80.0f;

 protected:
  void lateUpdate() override;
};

}  // namespace velmora::game::level
