#pragma once
// Shows the steering wheel or the steer buttons, whichever the control scheme asks for.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace velmora::game::level {

class SteerSchemeView : public engine::core::Component {
  VELMORA_COMPONENT(SteerSchemeView)
 public:
  engine::core::Ref<engine::core::GameObject> wheel, buttons;

 protected:
  void update() override;
};

}  // namespace velmora::game::level
