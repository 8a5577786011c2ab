#pragma once
// The UI objects on screen, back to front, with their laid-out rectangles: the order drawing
// paints them in and hit-testing reads backwards.
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/layout.h"

namespace velmora::engine::ui {

class Canvas;

struct UiNode {
  core::GameObject* object = nullptr;  // active in the hierarchy
  const Canvas* canvas = nullptr;      // the canvas it is laid out on
  Frame frame;                         // its frame, every scale included
  Rect screenRect;                     // pixels, origin top-left, y down
};

// Every active object under every active, enabled canvas: canvases by sort order (ties in
// creation order), each tree parent first and children in sibling order. A canvas met inside
// another canvas's tree is a root of its own and is listed in its own place. The trees of active
// Modal popups come after the rest, and widgets marked to fly over them last of all (ui/modal.h).
std::vector<UiNode> drawOrder(const core::World& world);

}  // namespace velmora::engine::ui
