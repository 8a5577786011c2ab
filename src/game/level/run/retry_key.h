#pragma once
// The retry key restarts a running level at once, as the pause panel's RESTART does (no ad), and
// a stunt retried this way skips its intro view: the player is driving again as soon as the
// level is built. R and the pad's Back button by default; in the derby Backspace, so the key
// never clashes with the fight's own keys.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/level/run/level_run_manager.h"

namespace velmora::game::level {

class RetryKey : public engine::core::Component {
  VELMORA_COMPONENT(RetryKey)
 public:
  // The default bindings, one row each: the key of every mode but the derby, the derby's, the pad's.
  static constexpr const char* kKey = "r";
  static constexpr const char* kDerbyKey = "backspace";
  static constexpr const char* kPadButton = "back";

  engine::core::Ref<LevelRunManager> run;
  std::string key = kKey;

 protected:
  void update() override;

 private:
  bool wasRunning_ = false;
  bool padHeld_ = false;
};

}  // namespace velmora::game::level
