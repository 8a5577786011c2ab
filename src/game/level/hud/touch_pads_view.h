#pragma once
// The on-screen pedals and steering are for touch screens: on the desktop they appear once a
// finger has touched the screen, so a player on the keys or a pad sees the road, not buttons.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"

namespace velmora::game::level {

class TouchPadsView : public engine::core::Component {
  VELMORA_COMPONENT(TouchPadsView)
 public:
  engine::core::Ref<engine::core::GameObject> pads;  // the touch controls' group

  // Whether this device drives by touch now (a phone, or a finger has touched the screen): the
  // on-screen controls are drawn, and what teaches the controls speaks of them, not of keys.
  static bool drivesByTouch(const engine::core::World& world);

 protected:
  void onEnable() override { update(); }
  void update() override;
};

}  // namespace velmora::game::level
