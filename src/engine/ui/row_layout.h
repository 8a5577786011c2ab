#pragma once
// A row of widgets side by side, each keeping its own width, anchors, y and size: a widget that is
// hidden gives its place up and the row closes, so a row whose buttons come and go never shows a
// hole. Its owner arranges it again whenever it shows or hides one of them.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace velmora::engine::ui {

struct RowLayout {
  std::vector<core::Ref<core::GameObject>> items;  // left to right; each with a RectTransform, all on the same anchors
  float edgeX = 0.0f;       // where the row starts (or ends, alignRight), reference units from the anchors
  float spacing = 10.0f;    // between two neighbours, reference units
  bool alignRight = false;  // the last shown item's right edge at edgeX, the row growing leftwards

  // Sets each shown item's anchoredPosition.x; y and sizes stay as they are.
  void arrange() const;
};

}  // namespace velmora::engine::ui
