#pragma once
// The login calendar: seven days, one reward per claimed day (coins on days 1, 2, 4, 5 and 6,
// tripled for a rewarded video; car 3 on day 3 and car 6 on day 7). The calendar advances one
// day at the first menu start on a new calendar date after a claim, however many dates passed.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/run_statics.h"
#include "engine/platform/clock.h"
#include "engine/ui/rect_transform.h"

namespace velmora::game::menu {

class UILogin7Day : public engine::core::Component {
  VELMORA_COMPONENT(UILogin7Day)

 public:
  using ObjectRef = engine::core::Ref<engine::core::GameObject>;

  // The day cards, index day - 1. A card's child 0 is its today highlight; child 2 of its
  // child 2 is its claimed mark.
  std::vector<ObjectRef> listUIReward;
  ObjectRef btnActiveClaim;                                    // plain claim
  ObjectRef btnActiveClaimX2;                                  // claim with a video, three times the coins
  int countLogin = 1;                                          // the day shown, 1..7
  bool isReady = false;                                        // today's reward can be claimed
  ObjectRef posCoin1, posCoin2, posCoin4, posCoin5, posCoin6;  // coin-flight starts of the coin days

  VELMORA_FIELDS(listUIReward, btnActiveClaim, btnActiveClaimX2, countLogin, isReady)

  static constexpr std::string_view LOGIN7DAY_COUNT = "count_login";
  static constexpr std::string_view LOGIN7DAY_LAST_DAY_PLAY = "last_day_play";
  static constexpr std::string_view LOGIN7DAY_CLAIMED = "login_7_claimed";
  static constexpr std::string_view NOTI_SUCCESSFULLY = "Successfully!";
  static constexpr int kDays = 7;

  static inline engine::core::Ref<UILogin7Day> instance;
  VELMORA_RUN_STATIC(instance, nullptr);

  // "count_login" (0 before the first start).
  static int GetCountDayLogin();
  // Whether the current calendar day has been claimed; on the first date after a claimed one it
  // moves the calendar on a day (and returns not claimed). `today` is the local date and time.
  static bool CheckClaimedLogin(const engine::platform::DateTime& today);

  // The popup's first showing in a menu visit: marks, today's card and the claim buttons.
  void SetUIStart();
  // The plain claim (mul 1) and, through the video, the tripled one.
  void ButtonClaim(int mul);
  void ButtonClaimX2Ads();
  // The close button.
  void CloseLogin();

  // Coins paid by a plain claim on `day`; none for the car days and any other number.
  static std::optional<int> coinsOfDay(int day);
  // The car given on `day` (3 on day 3, 6 on day 7).
  static std::optional<int> carOfDay(int day);
  // "last_day_play" as written: ISO 8601 date and time, "2027-03-05T09:30:00".
  static std::string dayText(const engine::platform::DateTime& when);

 protected:
  void awake() override;
  void start() override;

 private:
  engine::core::GameObject* card(int day) const;
  engine::core::GameObject* claimedMark(int day) const;
  engine::core::GameObject* todayHighlight(int day) const;
  engine::core::GameObject* coinPoint(int day) const;
  engine::platform::DateTime now() const;
  engine::ui::RectTransform* claimRect() const;
  float claimPairX_ = 0.0f;
};

}  // namespace velmora::game::menu
