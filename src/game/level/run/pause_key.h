#pragma once
// Escape or P pauses a running level from the keyboard, as the pause button does (on a phone the
// back key stays the game's own, so there only P pauses), and P again resumes; the pause button
// shows exactly while a pause is possible.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "game/level/run/level_run_manager.h"

namespace velmora::game::level {

class PauseKey : public engine::core::Component {
  VELMORA_COMPONENT(PauseKey)
 public:
  engine::core::Ref<LevelRunManager> run;
  engine::core::Ref<engine::core::GameObject> pausePanel;
  engine::core::Ref<engine::core::GameObject> pauseButton;

 protected:
  void update() override;

 private:
  bool wasRunning_ = false;
  bool wasPaused_ = false;
};

}  // namespace velmora::game::level
