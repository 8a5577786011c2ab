#pragma once
// The countdown of the time-out panel and of the HUD's out-of-lives panel. The level is frozen
// (time scale 0) while either panel shows, so it counts on real time; the give-up button stays
// hidden until the count reaches 0.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace velmora::game::level {

class TimeFinished : public engine::core::Component {
  VELMORA_COMPONENT(TimeFinished)

 public:
  engine::core::Ref<engine::core::GameObject> btnCancel;  // give-up or close button, hidden while counting
  engine::core::Ref<engine::ui::Text> txtCountDown;       // the number shown
  int maxTime = 5;                                        // seconds of the countdown
  int currentTime = 0;                                    // the number shown

  VELMORA_FIELDS(btnCancel, txtCountDown, maxTime, currentTime)

  // Restarts the countdown from maxTime (the panel must be shown first): one step per real second.
  void CallStart();

 private:
  engine::core::Sequence countDown();
  void show();

  engine::core::SequenceHandle running_;
};

}  // namespace velmora::game::level
