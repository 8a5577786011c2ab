#pragma once
// The rectangle maths of the UI, free of objects so that hit-testing and drawing share it.
// Layout values are authored y up (anchor 0,0 is the parent's bottom-left, a positive
// anchoredPosition.y moves up); screen rectangles are in pixels with the origin top-left and
// y down, as pointer positions arrive.
#include <glm/glm.hpp>

namespace velmora::engine::ui {

// An axis-aligned rectangle: position is its minimum corner, size is never negative.
struct Rect {
  glm::vec2 position{0.0f};
  glm::vec2 size{0.0f};

  glm::vec2 min() const { return position; }
  glm::vec2 max() const { return position + size; }
  glm::vec2 center() const { return position + size * 0.5f; }
  // Half-open, so two buttons that share an edge never both claim a touch on it; an empty
  // rectangle (a popup scaled to zero) contains nothing.
  bool contains(glm::vec2 point) const;
  // True when the two share some area (touching edges do not count); an empty one shares none.
  bool overlaps(const Rect& other) const;
  bool empty() const { return size.x <= 0.0f || size.y <= 0.0f; }
  bool operator==(const Rect&) const = default;
};

// The smallest rectangle holding both; an empty one adds nothing.
Rect unite(const Rect& a, const Rect& b);

// Where a rectangle sits in its parent's rectangle, in reference units.
struct RectLayout {
  glm::vec2 anchorMin{0.5f};         // 0..1 of the parent rectangle
  glm::vec2 anchorMax{0.5f};         // 0..1 of the parent rectangle
  glm::vec2 pivot{0.5f};             // 0..1 of this rectangle; scaling and anchoredPosition refer to it
  glm::vec2 anchoredPosition{0.0f};  // pivot offset from the anchors' reference point
  glm::vec2 sizeDelta{100.0f};       // size beyond the anchors' span

  // Fills the parent exactly (a panel or full-screen backdrop).
  static RectLayout stretch();

  // The corners' distances from their anchors (reference units): bottom-left and top-right.
  glm::vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
  glm::vec2 offsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot); }
};

// The same rectangle in a parent of parentSize units, anchored at its own corners with zero
// offsets: it keeps its place and size there, and stretches with the parent from then on.
// The layout unchanged when the parent has no width or height.
RectLayout anchorsAtCorners(const RectLayout& layout, glm::vec2 parentSize);

// A laid-out rectangle and the mapping of its local space (origin at its pivot) to canvas units.
struct Frame {
  Rect rect;               // in its own units, relative to its pivot
  glm::vec2 origin{0.0f};  // canvas-unit position of the pivot, y up from the canvas's bottom
  glm::vec2 scale{1.0f};   // local units to canvas units, every parent's scale included
};

// The root frame of a canvas that is canvasSize units large (pivot at its centre).
Frame canvasFrame(glm::vec2 canvasSize);
// A child's frame inside its parent's frame; localScale scales it about its own pivot.
Frame childFrame(const Frame& parent, const RectLayout& layout, glm::vec2 localScale = glm::vec2(1.0f));
// The frame's rectangle in canvas units, y up.
Rect canvasRect(const Frame& frame);
// The frame's rectangle in screen pixels, origin top-left, y down.
Rect screenRect(const Frame& frame, float scaleFactor, float screenHeightPixels);

// Pixels per reference unit for "match width or height": match 0 follows the width, 1 the height,
// blended logarithmically so a screen twice as wide and half as tall keeps scale 1 at 0.5.
float matchWidthOrHeightScale(glm::vec2 screenPixels, glm::vec2 referenceResolution, float match);

}  // namespace velmora::engine::ui
