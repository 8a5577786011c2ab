#pragma once
// Air time and flips, seen from the car's own motion: no wheel on the ground for a while is a
// jump; turning over (about the car's side or its length) by most of a turn on the way is a
// flip. At the landing a short callout shows ("AIR 1.8 s", "AIR 1.2 s  FLIP"), and the level's
// longest air time is kept as a record ("NEW BEST" in the callout). Callouts pay nothing.
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace velmora::game::level {

class AirTime : public engine::core::Component {
  VELMORA_COMPONENT(AirTime)
 public:
  // A shorter hop is a bump, not a jump worth a word (the levels' jumps fly 0.4-0.6 s and more).
  static constexpr float kCalloutSeconds = 0.4f;
  static constexpr float kFlipDegrees = 300.0f;
  static constexpr float kShownSeconds = 1.5f;
  // Not falling: slower than this up or down for kStoppedSteps steps (0.1 s).
  static constexpr float kStoppedMetresPerSecond = 0.3f;
  static constexpr int kStoppedSteps = 5;

  engine::core::Ref<engine::ui::Text> callout;  // the HUD's callout line, hidden between callouts
  int level = 0;                                // the stunt level whose record this is

  VELMORA_FIELDS(level)

 protected:
  void fixedUpdate() override;

 private:
  void land();
  int airSteps_ = 0;
  int stoppedSteps_ = 0;
  glm::quat last_{1, 0, 0, 0};
  float pitchDegrees_ = 0.0f, rollDegrees_ = 0.0f;  // turned over so far in this jump
};

}  // namespace velmora::game::level
