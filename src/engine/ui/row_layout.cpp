/*
 * Places a row in two passes: the shown widgets' widths are summed first, since a right-aligned
 * row needs its total before its left end is known.
 */
#include "engine/ui/row_layout.h"

#include "engine/ui/rect_transform.h"

namespace velmora::engine::ui {

void RowLayout::arrange() const {
  std::vector<RectTransform*> shown;
  for (const auto& item : items) {
    core::GameObject* object = item.get();
    if (!object || !object->activeSelf()) continue;
    if (auto* rect = object->getComponent<RectTransform>()) shown.push_back(rect);
  }
  float width = 0.0f;
  for (const RectTransform* rect : shown) width += rect->sizeDelta.x;
  if (!shown.empty()) width += spacing * static_cast<float>(shown.size() - 1);
  float left = alignRight ? edgeX - width : edgeX;
  for (RectTransform* rect : shown) {
    // Widths 100 and 60, spacing 10, right-aligned at 0: left starts at -170, and centred pivots
    // land at -120 and -30.
    rect->anchoredPosition.x = left + rect->pivot.x * rect->sizeDelta.x;
    left += rect->sizeDelta.x + spacing;
  }
}

}  // namespace velmora::engine::ui
