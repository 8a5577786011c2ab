#pragma once
// The small hint panel shown at a level's start.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/run_statics.h"

namespace velmora::game::level {

class StartingMessage : public engine::core::Component {
  VELMORA_COMPONENT(StartingMessage)

 public:
  engine::core::Ref<engine::core::GameObject> btnGotit;  // the panel's "got it" button
  engine::core::Ref<engine::core::GameObject> btnAds;    // the panel's video button

  VELMORA_FIELDS(btnGotit, btnAds)

  // The scene's hint panel; the first one created wins.
  static inline engine::core::Ref<StartingMessage> instance;
  VELMORA_RUN_STATIC(instance, nullptr);

  // Hides btnAds and slides btnGotit to the horizontal centre of its parent in 0.5 s.
  void HintBtnAds();

  // The level whose hint was shown since the menu was last left; 0 for none. A retry of that
  // level opens without the hint: it shows once a level run from the menu.
  static inline int shownForLevel = 0;
  VELMORA_RUN_STATIC(shownForLevel, 0);
  // The menu forgets it, so the next level played from the menu shows its hint again.
  static void ForgetShownHint() { shownForLevel = 0; }

  static constexpr float kSlideSeconds = 0.5f;

 protected:
  void awake() override;
  void start() override;
};

}  // namespace velmora::game::level
