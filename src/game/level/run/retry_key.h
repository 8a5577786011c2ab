#pragma once
// The retry key restarts a running level at once, as the pause panel's RESTART does (no ad), and
// a stunt retried this way skips its intro view: the player is driving again as soon as the
// level is built. Its keys are the action table's retry row (game/state/actions.h), rebindable
// in SETTINGS, KEYS like every other action.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/level/run/level_run_manager.h"

namespace velmora::game::level {

class RetryKey : public engine::core::Component {
  VELMORA_COMPONENT(RetryKey)
 public:
  engine::core::Ref<LevelRunManager> run;

 protected:
  void update() override;

 private:
  bool wasRunning_ = false;
};

}  // namespace velmora::game::level
