#pragma once
// The five-star rate popup that the HUD and the menu both carry: the question (plain or as the
// gate of a level), the stars, the store page on five stars and the thank-you page after 2 s.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/resources.h"
#include "engine/ui/image.h"

namespace velmora::game::level {

class RatePopupHost : public engine::core::Component {
 public:
  using ObjectRef = engine::core::Ref<engine::core::GameObject>;

  ObjectRef popRate;                                        // the popup, with an AnimationPopup
  ObjectRef Rate, Rate_success;                             // its asking and thank-you pages
  ObjectRef textRate, textEpRate;                           // the plain invitation and the level-gate text
  std::vector<engine::core::Ref<engine::ui::Image>> _Star;  // the five stars
  engine::core::Sprite starOn, starOff;                     // lit and unlit star pictures

  void ShowPopRateUs(bool epRate);  // opens it; epRate shows the gate text
  void HintPopRate();               // animated close
  void Rate_Star(int index);        // index stars given; five open the store page for good
  void ShowRateSuccess();           // the thank-you page after kRateThanksSeconds

  static constexpr float kRateThanksSeconds = 2.0f;

 private:
  void showStars(int lit);
};

}  // namespace velmora::game::level
