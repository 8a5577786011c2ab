#pragma once
// The start-up rate popup: five stars; a tap lights the stars up to it, and a second of real
// time later the popup closes, five stars opening the game's own store page first. It survives
// scene changes once created, with its popup panel (keep the panel under its object).
#include <array>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/resources.h"
#include "engine/core/run_statics.h"
#include "engine/ui/image.h"

namespace velmora::game::extras {

class RateGame : public engine::core::Component {
  VELMORA_COMPONENT(RateGame)

 public:
  static inline engine::core::Ref<RateGame> instance;  // the first one created; it survives scene loads
  VELMORA_RUN_STATIC(instance, nullptr);

  std::array<engine::core::Ref<engine::ui::Image>, 5> star;  // the stars, left to right
  engine::core::Sprite starGold;                             // a lit star
  engine::core::Sprite starFail;                             // an unlit star
  engine::core::Ref<engine::core::GameObject> main;          // the popup panel

  VELMORA_FIELDS(star, main)

  void OpenPopUp(bool check);                      // shows (true) or hides the popup panel
  void ButtonStar(int index);                      // the player tapped star index (1 to 5)
  engine::core::Sequence OpenRateGame(int index);  // after a tap: the real-time wait, store page, close

  static constexpr float kCloseAfterRealSeconds = 1.0f;  // lets the player see the lit stars, even when paused

 protected:
  void awake() override;
  void start() override;

 private:
  void lightStars(int lit);
};

}  // namespace velmora::game::extras
