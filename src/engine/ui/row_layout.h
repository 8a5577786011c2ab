#pragma once
// Lays its active children out side by side in one row, each keeping its own width, anchors, y
// and size: a child that is hidden gives its place up and the row closes, so a row whose buttons
// come and go never shows a hole.
#include "engine/core/component.h"

namespace velmora::engine::ui {

class RowLayout : public core::Component {
  VELMORA_COMPONENT(RowLayout)
 public:
  float edgeX = 0.0f;      // where the row starts (or ends, alignRight), reference units from the children's anchors
  float spacing = 10.0f;   // between two neighbours, reference units
  bool alignRight = false; // the last child's right edge at edgeX, the row growing leftwards

  // Places the children now (also done after every frame).
  void arrange();

 protected:
  void start() override { arrange(); }
  void lateUpdate() override { arrange(); }
};

}  // namespace velmora::engine::ui
