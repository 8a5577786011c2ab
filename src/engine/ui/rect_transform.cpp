/*
 * Holds a UI object's layout values and works out where they put it. Nothing is cached: frameOf
 * climbs to the nearest canvas and lays the chain out again on each call, so a changed anchor,
 * size or scale shows in the next query. rect, screenRect and screenCoverOf build on that result.
 */
#include "engine/ui/rect_transform.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

namespace velmora::engine::ui {

RectTransform::RectTransform(const RectLayout& l)
    : anchorMin(l.anchorMin),
      anchorMax(l.anchorMax),
      pivot(l.pivot),
      anchoredPosition(l.anchoredPosition),
      sizeDelta(l.sizeDelta) {}

RectLayout RectTransform::layout() const {
  return RectLayout{anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta};
}

void RectTransform::setLayout(const RectLayout& l) {
  anchorMin = l.anchorMin;
  anchorMax = l.anchorMax;
  pivot = l.pivot;
  anchoredPosition = l.anchoredPosition;
  sizeDelta = l.sizeDelta;
}

Canvas* RectTransform::canvas() const { return gameObject().getComponentInParent<Canvas>(); }

std::optional<Frame> frameOf(const core::GameObject& object) {
  // Up to the canvas, then laid out back down, as drawing does it.
  std::vector<const core::GameObject*> chain;
  const Canvas* canvas = nullptr;
  for (const core::GameObject* o = &object; o; o = o->parent()) {
    // The search starts at the object itself, so one that carries a Canvas gets the root frame,
    // and a canvas's own RectTransform is not applied.
    if ((canvas = o->getComponent<Canvas>())) break;
    chain.push_back(o);
  }
  if (!canvas) return std::nullopt;
  Frame f = canvas->rootFrame();
  // Walked in reverse, from just under the canvas down to the object, because childFrame needs the
  // parent's finished frame.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const RectTransform* rt = (*it)->getComponent<RectTransform>();
    const glm::vec3 s = (*it)->transform().localScale();
    f = childFrame(f, rt ? rt->layout() : RectLayout::stretch(), glm::vec2(s.x, s.y));
  }
  return f;
}

std::optional<Frame> RectTransform::frame() const { return frameOf(gameObject()); }

Rect RectTransform::rect() const {
  auto f = frame();
  return f ? f->rect : Rect{};
}

Rect RectTransform::screenRect() const {
  auto f = frame();
  if (!f) return {};
  const Canvas* c = canvas();
  // Without the ui:: the name would find this member function, which takes no arguments.
  return ui::screenRect(*f, c->scaleFactor(), c->screenSize().y);
}

Rect screenCoverOf(const core::GameObject& o) {
  Rect r;
  if (const auto* rect = o.getComponent<RectTransform>()) r = rect->screenRect();
  // An inactive child is skipped with its whole subtree; the object's own active state is not
  // checked.
  for (const core::Transform* child : o.transform().children())
    if (child->gameObject().activeInHierarchy()) r = unite(r, screenCoverOf(child->gameObject()));
  return r;
}

}  // namespace velmora::engine::ui
