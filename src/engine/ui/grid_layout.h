#pragma once
// Lays its active children out in rows of fixed cells, left to right and top to bottom from the
// parent's top-left corner, so lists built at run time need no positions of their own.
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace velmora::engine::ui {

class GridLayout : public core::Component {
  VELMORA_COMPONENT(GridLayout)
 public:
  glm::vec2 cellSize{100.0f};  // reference units
  glm::vec2 spacing{10.0f};
  int columns = 5;

  VELMORA_FIELDS(columns)

  // Places the children now (also done after every frame).
  void arrange();

 protected:
  void start() override { arrange(); }
  void lateUpdate() override { arrange(); }
};

}  // namespace velmora::engine::ui
