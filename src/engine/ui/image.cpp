#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

namespace velmora::engine::ui {

Image::Image(core::Sprite s) : sprite(std::move(s)) { raycastTarget = true; }

void Image::setFillAmount(float amount) {
  // A timer divided by a zero duration gives NaN; show it as empty rather than undefined.
  fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void Image::exposeFields(core::FieldSink& sink) const {
  sink.field("sprite", sprite.path);
  sink.field("fillAmount", static_cast<double>(fillAmount_));
}

}  // namespace velmora::engine::ui
