#pragma once
// The greeting text: it goes away by itself after 3 s of game time (a pause holds it).
#include "engine/core/component.h"
#include "engine/core/sequence.h"

namespace velmora::game::menu {

class HintTextHello : public engine::core::Component {
  VELMORA_COMPONENT(HintTextHello)

 public:
  static constexpr float kShownSeconds = 3.0f;

 protected:
  void start() override;

 private:
  engine::core::Sequence hideLater();
};

}  // namespace velmora::game::menu
