#pragma once
// The line that names the driving controls of the player's device when play starts: the keys on
// the desktop, the stick with a pad, the pedals on a touch screen. It goes after a few seconds
// or at the first input (or when play is held still under a caption), and does not come back in
// the same run.
#include "engine/core/component.h"

namespace velmora::game::level {

class DriveHint : public engine::core::Component {
  VELMORA_COMPONENT(DriveHint)
 public:
  static constexpr float kShowSeconds = 4.0f;
  static constexpr const char* kKeysText = "ARROWS OR WASD TO DRIVE  -  SPACE HANDBRAKE  -  P PAUSE";
  static constexpr const char* kPadText = "LEFT STICK OR TRIGGERS TO DRIVE  -  X HANDBRAKE";
  static constexpr const char* kTouchText = "HOLD GO TO DRIVE, STEER WITH THE LEFT CONTROLS";

 protected:
  void onEnable() override;
  void update() override;

 private:
  float shownSeconds_ = 0.0f;
  bool done_ = false;
};

}  // namespace velmora::game::level
