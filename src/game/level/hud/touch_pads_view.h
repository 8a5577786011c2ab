#pragma once
// The on-screen pedals and steering are for touch screens: on the desktop they appear once a
// finger has touched the screen, so a player on the keys or a pad sees the road, not buttons.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace velmora::game::level {

class TouchPadsView : public engine::core::Component {
  VELMORA_COMPONENT(TouchPadsView)
 public:
  engine::core::Ref<engine::core::GameObject> pads;  // the touch controls' group

 protected:
  void onEnable() override { update(); }
  void update() override;
};

}  // namespace velmora::game::level
