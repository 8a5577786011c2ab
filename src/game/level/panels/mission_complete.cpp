#include "game/level/panels/mission_complete.h"

#include <string>

#include "engine/ads/ad_networks.h"
#include "engine/core/world.h"

namespace velmora::game::level {

namespace core = engine::core;

void MissionComplete::awake() {
  if (!instance) instance = this;
}

void MissionComplete::show() {
  if (auto* t = txtCountDown.get()) t->text = std::to_string(currentTime);
}

void MissionComplete::CallStart() {
  ++generation_;
  currentTime = maxTime;
  show();
  if (auto* b = btnCancel.get()) b->setActive(false);
  if (auto* t = txtCountDown.get()) {
    // A restart drops the pulse of the earlier start and begins at full size.
    world().tweens().cancelAll(t->gameObject());
    t->gameObject().transform().setLocalScale({1, 1, 1});
  }
  startSequence(countDownOnceSeen(generation_));
}

// The panel's own opening shows an interstitial in the same frame: the count waits a frame for
// it and then for no ad on screen, so the player sees every number.
core::Sequence MissionComplete::countDownOnceSeen(int generation) {
  co_await core::nextFrame();
  co_await engine::ads::waitWhileAdOnScreen(world());
  if (generation != generation_) co_return;
  if (currentTime > 0) {
    CountDown();
  } else {
    finish();
  }
}

void MissionComplete::EndCountDown() {
  if (auto* i = imageTime.get()) i->setActive(false);
}

void MissionComplete::CountDown() {
  core::Ref<MissionComplete> self(this);
  const int generation = generation_;
  // After each full pulse: one less, and the next pulse or the end. A later CallStart bumps
  // the generation, so a chain still in flight ends quietly.
  auto afterPulse = [self, generation] {
    MissionComplete* m = self.get();
    if (!m || m->generation_ != generation) return;
    --m->currentTime;
    m->show();
    if (m->currentTime > 0) {
      m->CountDown();
    } else {
      m->finish();
    }
  };
  auto* t = txtCountDown.get();
  if (!t) {
    // No number to pulse: keep the one-second rhythm on a delayed call instead.
    invoke("CountDown", 2 * kHalfPulseSeconds, afterPulse);
    return;
  }
  core::GameObject& text = t->gameObject();
  core::Ref<core::GameObject> textRef(&text);
  core::TweenOptions shrink;
  shrink.onComplete = [textRef, afterPulse] {
    core::GameObject* o = textRef.get();
    if (!o) return;
    core::TweenOptions grow;
    grow.onComplete = afterPulse;
    o->world().tweens().scale(*o, {1, 1, 1}, kHalfPulseSeconds, grow);
  };
  world().tweens().scale(text, {0.5f, 0.5f, 1.0f}, kHalfPulseSeconds, shrink);
}

void MissionComplete::finish() {
  if (auto* i = imageTime.get()) i->setActive(false);
  if (auto* h = imageHand.get()) h->setActive(false);
  if (auto* b = btnCancel.get()) b->setActive(true);
}

}  // namespace velmora::game::level
