#include "game/menu/ui_login_7_day.h"

#include <array>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/ui/rect_transform.h"
#include "game/ads/ads_manager.h"
#include "game/ads/rewarded_manager.h"
#include "game/menu/main_menu_manager.h"
#include "game/state/prefs.h"
#include "game/ui/canvas_position.h"

namespace velmora::game::menu {

namespace core = engine::core;
namespace platform = engine::platform;
using state::Prefs;

namespace {

void setActive(core::GameObject* object, bool active) {
  if (object) object->setActive(active);
}

// Passes a null parent through, so lookups can be nested, as claimedMark does, without a test at
// each level.
core::GameObject* childAt(core::GameObject* parent, int index) {
  if (!parent) return nullptr;
  core::Transform* child = parent->transform().child(index);
  return child ? &child->gameObject() : nullptr;
}

// The time of day plays no part: 23:50 and 00:10 the next morning are different days, though only
// twenty minutes apart.
bool sameDate(const platform::DateTime& a, const platform::DateTime& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day;
}

}  // namespace

void UILogin7Day::awake() {
  if (!instance) instance = this;
  // Where the scene put the claim beside the video claim; a car day moves it to the middle.
  if (auto* rect = claimRect()) claimPairX_ = rect->anchoredPosition.x;
}

void UILogin7Day::start() { SetUIStart(); }

int UILogin7Day::GetCountDayLogin() { return Prefs::GetInt(LOGIN7DAY_COUNT, 0); }

std::string UILogin7Day::dayText(const platform::DateTime& when) { return platform::formatDateTime(when); }

bool UILogin7Day::CheckClaimedLogin(const platform::DateTime& today) {
  if (!Prefs::HasKey(LOGIN7DAY_LAST_DAY_PLAY)) {
    Prefs::SetString(LOGIN7DAY_LAST_DAY_PLAY, dayText(today));
    Prefs::SetInt(LOGIN7DAY_COUNT, 1);
    Prefs::SetInt(LOGIN7DAY_CLAIMED, 0);
    return false;
  }
  // An unclaimed day waits for its claim, however many dates pass.
  if (Prefs::GetInt(LOGIN7DAY_CLAIMED, 0) != 1) return false;

  const std::string saved = Prefs::GetString(LOGIN7DAY_LAST_DAY_PLAY, "");
  if (const auto seconds = platform::parseUtcDateTime(saved)) {
    // A new day is another calendar date: 5 April is not 5 March, and a clock set back is
    // another date too.
    if (sameDate(platform::dateTimeFromEpochSeconds(*seconds), today)) return true;
  } else {
    // A day that cannot be read back is over; the calendar goes on rather than stopping.
    core::logWarn("login calendar: \"{}\" in {} is not a date; a new day begins", saved, LOGIN7DAY_LAST_DAY_PLAY);
  }
  Prefs::SetInt(LOGIN7DAY_CLAIMED, 0);
  Prefs::SetString(LOGIN7DAY_LAST_DAY_PLAY, dayText(today));
  Prefs::AddInt(LOGIN7DAY_COUNT, 1);
  return false;
}

std::optional<int> UILogin7Day::coinsOfDay(int day) {
  // A zero marks a day without coins. It comes back as nullopt rather than 0, which sends
  // ButtonClaim on to carOfDay.
  static constexpr std::array<int, kDays> kCoins{2000, 3000, 0, 5000, 7000, 10000, 0};
  if (day < 1 || day > kDays || kCoins[static_cast<std::size_t>(day - 1)] == 0) return std::nullopt;
  return kCoins[static_cast<std::size_t>(day - 1)];
}

std::optional<int> UILogin7Day::carOfDay(int day) {
  if (day == 3) return 3;
  if (day == 7) return 6;
  return std::nullopt;
}

core::GameObject* UILogin7Day::card(int day) const {
  if (day < 1 || day > static_cast<int>(listUIReward.size())) return nullptr;
  return listUIReward[static_cast<std::size_t>(day - 1)].get();
}

core::GameObject* UILogin7Day::todayHighlight(int day) const { return childAt(card(day), 0); }

core::GameObject* UILogin7Day::claimedMark(int day) const { return childAt(childAt(card(day), 2), 2); }

core::GameObject* UILogin7Day::coinPoint(int day) const {
  switch (day) {
    case 1:
      return posCoin1.get();
    case 2:
      return posCoin2.get();
    case 4:
      return posCoin4.get();
    case 5:
      return posCoin5.get();
    case 6:
      return posCoin6.get();
    default:
      return nullptr;
  }
}

platform::DateTime UILogin7Day::now() const {
  auto* p = world().service<platform::Platform>();
  return p ? p->localNow() : platform::DateTime{};
}

void UILogin7Day::SetUIStart() {
  // The day is settled first, so a popup first opened after midnight shows the new day's card
  // rather than paying the old day's reward again.
  const bool claimed = CheckClaimedLogin(now());
  countLogin = GetCountDayLogin();
  for (int day = 1; day < countLogin && day <= kDays; ++day) setActive(claimedMark(day), true);
  if (countLogin == 0) countLogin = 1;
  if (countLogin > kDays) {
    // The calendar is over; the menu hides it, so this only guards a popup opened anyway.
    isReady = false;
    setActive(btnActiveClaim.get(), false);
    setActive(btnActiveClaimX2.get(), false);
    return;
  }
  if (claimed) {
    setActive(claimedMark(countLogin), true);
    setActive(btnActiveClaim.get(), false);
    setActive(btnActiveClaimX2.get(), false);
    isReady = false;
  } else {
    setActive(todayHighlight(countLogin), true);
    isReady = true;
  }
  // The car days have no coins to triple: the lone claim stands in the middle of the card.
  const bool carDay = carOfDay(countLogin).has_value();
  if (carDay) setActive(btnActiveClaimX2.get(), false);
  if (auto* rect = claimRect()) rect->anchoredPosition.x = carDay ? 0.0f : claimPairX_;
}

engine::ui::RectTransform* UILogin7Day::claimRect() const {
  core::GameObject* claim = btnActiveClaim.get();
  return claim ? claim->getComponent<engine::ui::RectTransform>() : nullptr;
}

void UILogin7Day::ButtonClaim(int mul) {
  // Tested when the claim is carried out, not when a video is requested, so a video that ends
  // after a plain claim pays nothing more.
  if (!isReady) return;
  if (MainMenuManager* menu = MainMenuManager::instance.get()) {
    if (const auto coins = coinsOfDay(countLogin)) {
      glm::vec2 from{0.0f};
      // A day without a point, or a point with no canvas position, starts the flight from (0, 0);
      // the amount paid is the same.
      if (core::GameObject* point = coinPoint(countLogin))
        from = level::hud_detail::canvasPosition(*point).value_or(from);
      // On day 2 a plain claim pays 3000 and the video claim 9000. The multiplier has no effect on
      // a car.
      menu->IncreaseTotalPoint(*coins * mul, from);
    } else if (const auto car = carOfDay(countLogin)) {
      menu->UnlockCar(*car);
    }
  }
  setActive(btnActiveClaim.get(), false);
  setActive(btnActiveClaimX2.get(), false);
  isReady = false;
  setActive(claimedMark(countLogin), true);
  setActive(todayHighlight(countLogin), false);
  Prefs::SetInt(LOGIN7DAY_CLAIMED, 1);
  ads::AdsManager::ShowMessage(std::string(NOTI_SUCCESSFULLY));
}

void UILogin7Day::ButtonClaimX2Ads() {
  // Nothing is paid or marked here; that waits for the callback, so a request whose callback does
  // not run leaves the day open to claim.
  ads::requestVideoFor(*this, [](UILogin7Day& login) { login.ButtonClaim(3); });
}

void UILogin7Day::CloseLogin() { gameObject().setActive(false); }

}  // namespace velmora::game::menu
