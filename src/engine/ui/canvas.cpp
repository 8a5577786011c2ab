/*
 * Converts the screen's pixels to reference units: 1920 x 1080 at a scale of 1.5 is laid out as
 * 1280 x 720.
 */
#include "engine/ui/canvas.h"

namespace velmora::engine::ui {

float Canvas::scaleFactor() const {
  if (scaleMode == ScaleMode::ConstantPixelSize) return 1.0f;
  return matchWidthOrHeightScale(screenSize(), referenceResolution, matchWidthOrHeight);
}

glm::vec2 Canvas::size() const { return screenSize() / scaleFactor(); }

Frame Canvas::rootFrame() const { return canvasFrame(size()); }

}  // namespace velmora::engine::ui
