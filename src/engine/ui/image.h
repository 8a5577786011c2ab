#pragma once
// A picture on a UI rectangle, tinted, optionally filled only in part (progress bars, timers).
#include "engine/core/resources.h"
#include "engine/render/material.h"
#include "engine/ui/graphic.h"

namespace velmora::engine::ui {

enum class FillMethod {
  None,        // the whole picture
  Horizontal,  // origin 0 fills from the left, 1 from the right
  Vertical,    // origin 0 fills from the bottom, 1 from the top
  Radial360,   // origin 0 bottom, 1 right, 2 top, 3 left; sweeps clockwise
};

class Image : public Graphic {
  VELMORA_COMPONENT(Image)
 public:
  explicit Image(core::Sprite sprite = {});

  core::Sprite sprite;
  FillMethod fillMethod = FillMethod::None;
  int fillOrigin = 0;           // see FillMethod
  bool preserveAspect = false;  // letterbox the picture inside the rectangle
  // Optional: its "_MainTex" offset and scale place the picture, which then repeats across the
  // rectangle (a scrolling strip); shared, so one change moves every image that uses it.
  render::SharedMaterial material;

  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float amount);  // clamped to 0..1

  void exposeFields(core::FieldSink& sink) const override;

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace velmora::engine::ui
