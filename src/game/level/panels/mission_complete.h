#pragma once
// The countdown of the level-complete panel: the level is not frozen, so the number pulses on
// game time, one second per number; at 0 the badge and the hand go and the cancel button shows.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/run_statics.h"
#include "engine/core/sequence.h"
#include "engine/ui/text.h"

namespace velmora::game::level {

class MissionComplete : public engine::core::Component {
  VELMORA_COMPONENT(MissionComplete)

 public:
  engine::core::Ref<engine::core::GameObject> btnCancel;  // hidden while counting
  engine::core::Ref<engine::core::GameObject> imageTime;  // the countdown badge
  engine::core::Ref<engine::core::GameObject> imageHand;  // the pointing hand
  engine::core::Ref<engine::ui::Text> txtCountDown;       // the number shown, pulsing
  int maxTime = 5;                                        // pulses of the countdown
  int currentTime = 0;                                    // the number shown

  VELMORA_FIELDS(btnCancel, imageTime, imageHand, txtCountDown, maxTime, currentTime)

  // The complete panel of the current scene; empty once its scene is gone.
  static inline engine::core::Ref<MissionComplete> instance;
  VELMORA_RUN_STATIC(instance, nullptr);

  // Restarts the countdown from maxTime; called when the panel opens.
  void CallStart();
  // Hides the badge at once (the tripled reward was taken); the count itself goes on.
  void EndCountDown();
  // One pulse: half size in 0.5 s, full size in 0.5 s, then one less; continues until 0.
  void CountDown();

  static constexpr float kHalfPulseSeconds = 0.5f;

 protected:
  void awake() override;

 private:
  void show();
  void finish();
  engine::core::Sequence countDownOnceSeen(int generation);

  // Bumped by CallStart so that the pulse chain of an earlier start stops at its next step.
  int generation_ = 0;
};

}  // namespace velmora::game::level
