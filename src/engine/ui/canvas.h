#pragma once
// The root of one screen's UI: its reference resolution, the pixel size it is shown at, the
// scale between them and its place in the drawing order among other canvases.
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/ui/layout.h"

namespace velmora::engine::ui {

enum class ScaleMode {
  ConstantPixelSize,   // one reference unit is one pixel
  MatchWidthOrHeight,  // scaled with the screen, see matchWidthOrHeight
};

class Canvas : public core::Component {
  VELMORA_COMPONENT(Canvas)
 public:
  glm::vec2 referenceResolution{1280.0f, 720.0f};  // the size the screens were laid out for, units
  ScaleMode scaleMode = ScaleMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.0f;  // 0 follows the width, 1 the height
  int sortOrder = 0;                // higher draws later, on top; ties go by creation order

  // The window's size in pixels; until set it equals the reference resolution.
  glm::vec2 screenSize() const { return screenSize_.value_or(referenceResolution); }
  void setScreenSize(glm::vec2 pixels) { screenSize_ = pixels; }

  float scaleFactor() const;  // pixels per reference unit
  glm::vec2 size() const;     // the whole screen in reference units
  Frame rootFrame() const;    // the frame every top-level rectangle is laid out in

 private:
  std::optional<glm::vec2> screenSize_;
};

}  // namespace velmora::engine::ui
