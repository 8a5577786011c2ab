#include "engine/ui/ui_tweens.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace velmora::engine::ui {
namespace {

// The start value is read when the tween begins moving (after its delay), so chained tweens
// start from where the previous one left off. The component is held weakly: removing it alone
// ends the tween's effect without touching freed memory.
template <typename C, typename V, typename Get, typename Set>
core::TweenHandle tweenValue(C& target, V to, float seconds, core::TweenOptions options, Get get, Set set) {
  auto from = std::make_shared<V>();
  core::Ref<C> ref(&target);
  return target.world().tweens().custom(
      target.gameObject(), seconds,
      [=] {
        if (C* c = ref.get()) *from = get(*c);
      },
      [=](float k) {
        if (C* c = ref.get()) set(*c, *from + (to - *from) * k);
      },
      std::move(options));
}

}  // namespace

core::TweenHandle tweenAnchoredPosition(RectTransform& target, glm::vec2 to, float seconds,
                                        core::TweenOptions options) {
  return tweenValue(
      target, to, seconds, std::move(options), [](RectTransform& r) { return r.anchoredPosition; },
      [](RectTransform& r, glm::vec2 v) { r.anchoredPosition = v; });
}

core::TweenHandle tweenSizeDelta(RectTransform& target, glm::vec2 to, float seconds, core::TweenOptions options) {
  return tweenValue(
      target, to, seconds, std::move(options), [](RectTransform& r) { return r.sizeDelta; },
      [](RectTransform& r, glm::vec2 v) { r.sizeDelta = v; });
}

core::TweenHandle tweenFillAmount(Image& target, float to, float seconds, core::TweenOptions options) {
  return tweenValue(
      target, to, seconds, std::move(options), [](Image& i) { return i.fillAmount(); },
      [](Image& i, float v) { i.setFillAmount(v); });
}

core::TweenHandle tweenAlpha(Graphic& target, float to, float seconds, core::TweenOptions options) {
  return tweenValue(
      target, to, seconds, std::move(options), [](Graphic& g) { return g.alpha(); },
      [](Graphic& g, float v) { g.setAlpha(v); });
}

}  // namespace velmora::engine::ui
