#pragma once
// The layout tool: turns the widgets of a subtree, placed by offsets in their parents, into
// widgets anchored at their own corners, so they keep their place and stretch with their
// parents. Run by the scene builders on what they lay out; nothing runs it during play.
#include "engine/core/game_object.h"

namespace velmora::game::extras {

class TamselUiAnchor {
 public:
  // The object and each active object below it; an object without a rectangle, or whose parent
  // has none, is left alone.
  static void setanchors(engine::core::GameObject& gameObject);
};

}  // namespace velmora::game::extras
