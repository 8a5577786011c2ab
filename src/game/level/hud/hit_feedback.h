#pragma once
// What a hit feels like: a red flash over the screen and a short shake of the camera, both as
// strong as the hit (0..1) and gone within a third of a second. The shake moves only the camera,
// after it has followed the car, so the simulation never sees it.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/run_statics.h"
#include "engine/ui/image.h"

namespace velmora::game::level {

class HitFeedback : public engine::core::Component {
  VELMORA_COMPONENT(HitFeedback)
 public:
  static inline engine::core::Ref<HitFeedback> instance;
  VELMORA_RUN_STATIC(instance, nullptr);

  static constexpr float kFlashSeconds = 0.3f;
  static constexpr float kShakeSeconds = 0.35f;
  static constexpr float kFlashAlpha = 0.45f;   // at the strongest hit
  static constexpr float kShakeMetres = 0.25f;  // at the strongest hit

  engine::core::Ref<engine::ui::Image> flash;          // full-screen, hidden between hits
  engine::core::Ref<engine::core::GameObject> camera;  // the camera to shake

  void hit(float strength);
  float flashAlpha() const;  // now, for tests and scripts
  VELMORA_FIELDS(strength_)

 protected:
  void awake() override;
  void lateUpdate() override;

 private:
  float strength_ = 0.0f;
  float sinceHit_ = 1e9f;  // game seconds since the last hit
};

}  // namespace velmora::game::level
