#include "game/ui/animation_popup.h"

#include "engine/core/world.h"

namespace velmora::game::level {

namespace core = engine::core;

void AnimationPopup::Reset() {
  // A shrink still running would switch the popup off just after it was shown again.
  world().tweens().cancel(shrink_);
  shrink_ = {};
  if (auto* c = content.get()) c->transform().setLocalScale({1, 1, 1});
}

void AnimationPopup::HintAnimated() {
  core::GameObject* c = content.get();
  if (!c) {
    Hint();
    return;
  }
  world().tweens().cancel(shrink_);
  core::Ref<AnimationPopup> self(this);
  core::TweenOptions options;
  options.onComplete = [self] {
    if (auto* p = self.get()) {
      p->shrink_ = {};
      p->Hint();
    }
  };
  shrink_ = world().tweens().scale(*c, {0, 0, 0}, timeHint, options);
}

void AnimationPopup::Hint() { gameObject().setActive(false); }

}  // namespace velmora::game::level
