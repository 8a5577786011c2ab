#pragma once
// The rectangle of a UI object, anchored in its parent's rectangle. Every UI object carries one;
// an object between a canvas and a widget without one counts as filling its parent. The
// object's transform localScale scales the rectangle and its children about the pivot (popups
// grow from 0 to 1); position and rotation of that transform are not used by the UI.
#include <optional>

#include "engine/core/component.h"
#include "engine/ui/layout.h"

namespace velmora::engine::ui {

class Canvas;

class RectTransform : public core::Component {
  VELMORA_COMPONENT(RectTransform)
 public:
  explicit RectTransform(const RectLayout& layout = {});

  glm::vec2 anchorMin;         // 0..1 of the parent rectangle
  glm::vec2 anchorMax;         // 0..1 of the parent rectangle
  glm::vec2 pivot;             // 0..1 of this rectangle
  glm::vec2 anchoredPosition;  // reference units, y up
  glm::vec2 sizeDelta;         // reference units

  RectLayout layout() const;
  void setLayout(const RectLayout& layout);

  // The canvas this rectangle is laid out on (the nearest one above it), or nullptr.
  Canvas* canvas() const;
  // Local rectangle in reference units relative to the pivot, before any scale; empty without a canvas.
  Rect rect() const;
  // On-screen rectangle in pixels, origin top-left, y down, every scale included; empty without a canvas.
  Rect screenRect() const;
  // The full frame (for drawing children's content in this rectangle's space); none without a canvas.
  std::optional<Frame> frame() const;
};

// The frame of any object under a canvas, RectTransform or not; none when no canvas is above it.
std::optional<Frame> frameOf(const core::GameObject& object);

// What an object covers on screen (pixels, origin top-left): its own rectangle united with every
// active child's; empty when nothing of it is laid out.
Rect screenCoverOf(const core::GameObject& object);

}  // namespace velmora::engine::ui
