/*
 * Turns anchors, pivots and offsets into rectangles. canvasFrame gives the root, childFrame is
 * then applied level by level going down, each call building on the parent's finished frame, and
 * canvasRect and screenRect convert the result to canvas units and to pixels. The functions share
 * no state and work on their arguments alone.
 */
#include "engine/ui/layout.h"

#include <algorithm>
#include <cmath>

namespace velmora::engine::ui {

bool Rect::contains(glm::vec2 point) const {
  return point.x >= position.x && point.x < position.x + size.x && point.y >= position.y &&
         point.y < position.y + size.y;
}

bool Rect::overlaps(const Rect& o) const {
  // The strict tests below would still accept an empty rectangle lying inside the other, so
  // emptiness is ruled out first.
  if (empty() || o.empty()) return false;
  return min().x < o.max().x && o.min().x < max().x && min().y < o.max().y && o.min().y < max().y;
}

Rect unite(const Rect& a, const Rect& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  const glm::vec2 lo = glm::min(a.min(), b.min());
  const glm::vec2 hi = glm::max(a.max(), b.max());
  return {lo, hi - lo};
}

RectLayout RectLayout::stretch() {
  RectLayout l;
  l.anchorMin = glm::vec2(0.0f);
  l.anchorMax = glm::vec2(1.0f);
  l.sizeDelta = glm::vec2(0.0f);
  return l;
}

RectLayout anchorsAtCorners(const RectLayout& layout, glm::vec2 parentSize) {
  if (parentSize.x <= 0.0f || parentSize.y <= 0.0f) return layout;
  RectLayout l = layout;
  // In a parent 400 wide, a centred 100 wide rectangle has offsets -50 and 50, so its anchors move
  // from 0.5 to 0.375 and 0.625, which span the same 100.
  l.anchorMin = layout.anchorMin + layout.offsetMin() / parentSize;
  l.anchorMax = layout.anchorMax + layout.offsetMax() / parentSize;
  l.anchoredPosition = glm::vec2(0.0f);
  l.sizeDelta = glm::vec2(0.0f);
  return l;
}

Frame canvasFrame(glm::vec2 canvasSize) {
  Frame f;
  f.rect = Rect{-canvasSize * 0.5f, canvasSize};
  f.origin = canvasSize * 0.5f;
  return f;
}

Frame childFrame(const Frame& parent, const RectLayout& layout, glm::vec2 localScale) {
  const Rect& p = parent.rect;
  const glm::vec2 size = (layout.anchorMax - layout.anchorMin) * p.size + layout.sizeDelta;
  const glm::vec2 anchorMinAt = p.position + layout.anchorMin * p.size;
  const glm::vec2 anchorMaxAt = p.position + layout.anchorMax * p.size;
  const glm::vec2 pivotAt = glm::mix(anchorMinAt, anchorMaxAt, layout.pivot) + layout.anchoredPosition;
  Frame f;
  f.rect = Rect{-layout.pivot * size, size};
  // Only the ancestors' scale moves the pivot; localScale goes into f.scale alone, so a growing
  // popup stays centred on its pivot.
  f.origin = parent.origin + parent.scale * pivotAt;
  f.scale = parent.scale * localScale;
  return f;
}

Rect canvasRect(const Frame& frame) {
  // A negative scale mirrors the rectangle; its extent is the same either way.
  const glm::vec2 a = frame.origin + frame.scale * frame.rect.min();
  const glm::vec2 b = frame.origin + frame.scale * frame.rect.max();
  return Rect{glm::min(a, b), glm::abs(b - a)};
}

Rect screenRect(const Frame& frame, float scaleFactor, float screenHeightPixels) {
  const Rect c = canvasRect(frame);
  // Flipping y makes the top edge the minimum corner: at scale 1 on a 600 pixel screen, a top at
  // 550 lands at y 50.
  const float top = c.position.y + c.size.y;
  return Rect{{c.position.x * scaleFactor, screenHeightPixels - top * scaleFactor}, c.size * scaleFactor};
}

float matchWidthOrHeightScale(glm::vec2 screenPixels, glm::vec2 referenceResolution, float match) {
  if (screenPixels.x <= 0.0f || screenPixels.y <= 0.0f || referenceResolution.x <= 0.0f ||
      referenceResolution.y <= 0.0f)
    return 1.0f;
  const float logWidth = std::log2(screenPixels.x / referenceResolution.x);
  const float logHeight = std::log2(screenPixels.y / referenceResolution.y);
  // With twice the reference width, the same height and match 0.5, the logarithms 1 and 0 blend to
  // 0.5, a scale of about 1.41.
  const float blended = logWidth + (logHeight - logWidth) * std::clamp(match, 0.0f, 1.0f);
  return std::exp2(blended);
}

}  // namespace velmora::engine::ui
