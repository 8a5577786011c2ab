#include "engine/ui/overlay_card.h"

#include <algorithm>

namespace velmora::engine::ui {

namespace {
Rect fractions(glm::vec2 screen, float x0, float y0, float x1, float y1) {
  return Rect{{x0 * screen.x, y0 * screen.y}, {(x1 - x0) * screen.x, (y1 - y0) * screen.y}};
}
}  // namespace

OverlayCardLayout layoutOverlayCard(glm::vec2 screen) {
  OverlayCardLayout l;
  l.backdrop = Rect{{0.0f, 0.0f}, screen};
  l.card = fractions(screen, 0.15f, 0.15f, 0.85f, 0.85f);
  l.titleStrip = fractions(screen, 0.15f, 0.15f, 0.85f, 0.27f);
  l.message = fractions(screen, 0.18f, 0.34f, 0.82f, 0.56f);
  l.progressBar = fractions(screen, 0.22f, 0.62f, 0.78f, 0.68f);
  // A square in the corner, a thumb's width on a phone held sideways: 10 % of the height,
  // never under 32 px so a small desktop window still has a button to hit.
  const float side = std::max(32.0f, 0.1f * screen.y);
  const float margin = 0.03f * screen.y;
  l.closeButton = Rect{{screen.x - margin - side, margin}, {side, side}};
  return l;
}

// 3.5 % of the height reads like a toast on a phone held sideways.
float noticeTextPixels(glm::vec2 screenPixels) { return std::max(12.0f, screenPixels.y * 0.035f); }

Rect noticeBox(glm::vec2 screenPixels, float textWidthPixels) {
  const float px = noticeTextPixels(screenPixels);
  const float width = std::min(screenPixels.x * 0.9f, textWidthPixels + px * 2.0f);
  return {{(screenPixels.x - width) * 0.5f, screenPixels.y * 0.82f}, {width, px * 2.0f}};
}

}  // namespace velmora::engine::ui
