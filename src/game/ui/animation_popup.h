#pragma once
// The popup animation every popup of the game uses: shown at full size right after it is
// activated (Reset), closed by shrinking its content to nothing (HintAnimated).
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/tween.h"

namespace velmora::game::level {

class AnimationPopup : public engine::core::Component {
  VELMORA_COMPONENT(AnimationPopup)

 public:
  engine::core::Ref<engine::core::GameObject> content;  // the popup body that shrinks
  float timeHint = 0.3f;                                // seconds of the closing shrink (scene setting)

  VELMORA_FIELDS(content, timeHint)

  // Content back to full size; call right after activating the popup. Stops a closing shrink
  // still running, so a popup reopened during it stays open.
  void Reset();
  // Shrinks the content to 0 over timeHint seconds of game time, then Hint.
  void HintAnimated();
  // Deactivates the popup object at once.
  void Hint();

 private:
  engine::core::TweenHandle shrink_;
};

}  // namespace velmora::game::level
