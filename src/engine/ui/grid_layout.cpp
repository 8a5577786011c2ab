/*
 * Overwrites the anchors, pivot, size and position of each active child that has a RectTransform,
 * so values set there by hand are lost at the next pass.
 */
#include "engine/ui/grid_layout.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace velmora::engine::ui {

void GridLayout::arrange() {
  const int perRow = std::max(columns, 1);
  int index = 0;
  for (core::Transform* child : gameObject().transform().children()) {
    core::GameObject& object = child->gameObject();
    if (!object.activeSelf()) continue;
    auto* rect = object.getComponent<RectTransform>();
    if (!rect) continue;
    const int col = index % perRow;
    const int row = index / perRow;
    rect->anchorMin = rect->anchorMax = {0.0f, 1.0f};
    rect->pivot = {0.0f, 1.0f};
    rect->sizeDelta = cellSize;
    // Rows go down, hence the minus: with the defaults, index 7 lands at (220, -110).
    rect->anchoredPosition = {static_cast<float>(col) * (cellSize.x + spacing.x),
                              -static_cast<float>(row) * (cellSize.y + spacing.y)};
    // Skipped children never get here, so they leave no gap.
    ++index;
  }
}

}  // namespace velmora::engine::ui
