/*
 * Fills a popup with a row of daily reward cards, two claim buttons and a close button, and puts
 * the UILogin7Day component on it that runs them. What a card shows comes from that class's own
 * coinsOfDay and carOfDay, so no amounts are kept here. Each card goes into the component's list
 * in day order, and some coin pictures are handed over as well. The buttons only call back into
 * the component, and the finished popup is given to the menu hidden.
 */
#include "game/scenes/login_calendar_ui.h"

#include <string>

#include "game/extras/roate_object.h"
#include "game/menu/ui_login_7_day.h"
#include "game/scenes/ui_builder.h"

namespace velmora::game::scenes {

namespace core = engine::core;
namespace ui = engine::ui;
using menu::UILogin7Day;
using namespace ui_build;

namespace {

constexpr glm::vec2 kCardSize{140.0f, 250.0f};
// Measured from centre to centre: with cards 140 wide, 14 units stay free between neighbours.
constexpr float kCardGap = 154.0f;
constexpr glm::vec4 kCardColour{0.16f, 0.20f, 0.30f, 1.0f};
constexpr glm::vec4 kTodayColour{1.0f, 0.78f, 0.12f, 0.45f};
constexpr glm::vec4 kClaimedShade{0.05f, 0.07f, 0.10f, 0.72f};

// A space goes in wherever the digits still to come are a multiple of three: 10000 has three left
// at i = 2 and gives "10 000". The i > 0 test keeps 100 from starting with a space.
std::string amountText(int amount) {
  // Thousands apart, so 10000 and 1000 never read alike on a small card.
  const std::string digits = std::to_string(amount);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ' ';
    out += digits[i];
  }
  return out;
}

// A day card. Its children in order: the today highlight, the day's title, the body (picture,
// amount, claimed mark), as the calendar reads them by position.
core::GameObject& dayCard(core::World& world, core::GameObject& parent, int day, float x, core::GameObject*& picture) {
  ui::Image& c =
      image(world, "Day" + std::to_string(day), parent, {{0.5f, 0.5f}, {0.5f, 0.5f}, {x, 40}, kCardSize}, kCardColour);
  core::GameObject& cardObj = c.gameObject();
  // 12 units larger than the card, so a rim of 6 shows on each side. It must be created before the
  // title and the body to keep its place as first child.
  ui::Image& today = image(world, "TodayHighlight" + std::to_string(day), cardObj,
                           {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kCardSize + 12.0f}, kTodayColour);
  text(world, "TodayLabel", today.gameObject(), "TODAY", 20, {{0.5f, 0}, {0.5f, 0}, {0, 10}, {130, 28}});
  // A slow shine turning behind today's reward.
  image(world, "TodayRays", today.gameObject(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 10}, {150, 150}}, kWhite, "Icons/rays")
      .gameObject()
      .addComponent<extras::RoateObject>();
  today.gameObject().setActive(false);
  text(world, "DayTitle", cardObj, "DAY " + std::to_string(day), 26, {{0.5f, 1}, {0.5f, 1}, {0, -10}, {130, 36}});

  core::GameObject& body = group(world, "Body", cardObj);
  // A day without coins is treated as a car day: it gets the car picture and the text "NEW CAR"
  // instead of an amount.
  const auto coins = UILogin7Day::coinsOfDay(day);
  const auto car = UILogin7Day::carOfDay(day);
  if (coins) {
    picture = &image(world, "Picture", body, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 16}, {72, 72}}, kWhite, "Icons/coin")
                   .gameObject();
  } else {
    ui::Image& pic = image(world, "Picture", body, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 16}, {130, 80}}, kWhite,
                           "ImageCar/Car_" + std::to_string(car.value_or(0)));
    // Fits the car into the 130 by 80 box without stretching it.
    pic.preserveAspect = true;
    picture = &pic.gameObject();
  }
  text(world, "Amount", body, coins ? amountText(*coins) : "NEW CAR", 24, {{0.5f, 0}, {0.5f, 0}, {0, 46}, {136, 32}});
  // Last in the body and as large as the card, so its shade dims the picture and the amount
  // together.
  ui::Image& claimed = image(world, "Claimed" + std::to_string(day), body,
                             {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kCardSize}, kClaimedShade);
  image(world, "Check", claimed.gameObject(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 10}, {70, 70}}, kWhite, "Icons/check");
  text(world, "ClaimedLabel", claimed.gameObject(), "CLAIMED", 20, {{0.5f, 0}, {0.5f, 0}, {0, 16}, {136, 28}});
  claimed.gameObject().setActive(false);
  return cardObj;
}

}  // namespace

void buildLoginCalendar(core::World& world, core::GameObject& popup, menu::MainMenuManager& m) {
  // The popup must already have a child named "Card"; the result is used without a null check.
  core::GameObject& card = *popup.findChild("Card");
  text(world, "Login7DayTitle", card, "7-DAY LOGIN REWARDS", 44, {{0.5f, 1}, {0.5f, 1}, {0, -22}, {700, 60}});
  text(world, "Login7DayHint", card, "COME BACK EVERY DAY: A NEW REWARD FOR EACH DAY YOU CLAIM", 22,
       {{0.5f, 1}, {0.5f, 1}, {0, -80}, {1000, 32}});
  auto& login = popup.addComponent<UILogin7Day>();
  // One slot more than there are days, so the day number is the index and slot 0 stays null.
  core::GameObject* coinPoints[UILogin7Day::kDays + 1] = {};
  for (int day = 1; day <= UILogin7Day::kDays; ++day) {
    // Day 4 stands in the middle at x = 0; day 1 lands at -462 and day 7 at 462.
    const float x = (static_cast<float>(day) - 4.0f) * kCardGap;
    core::GameObject* picture = nullptr;
    // Added in day order, so day n is entry n - 1. The call also sets picture, which the next line
    // stores.
    login.listUIReward.emplace_back(&dayCard(world, card, day, x, picture));
    coinPoints[day] = picture;
  }
  login.posCoin1 = coinPoints[1];
  login.posCoin2 = coinPoints[2];
  login.posCoin4 = coinPoints[4];
  login.posCoin5 = coinPoints[5];
  login.posCoin6 = coinPoints[6];

  // The click handlers hold this reference instead of a raw pointer and do nothing when it yields
  // null.
  core::Ref<UILogin7Day> ref(&login);
  login.btnActiveClaim =
      &button(
           world, "btnActiveClaim", card, "CLAIM", {{0.5f, 0}, {0.5f, 0}, {-180, 104}, {300, 72}}, "ButtonClaim",
           [ref] {
             if (auto* l = ref.get()) l->ButtonClaim(1);
           },
           kButtonColour, "1")
           .gameObject();
  login.btnActiveClaimX2 = &button(
                                world, "btnActiveClaimX2", card, "CLAIM X3 (VIDEO)",
                                {{0.5f, 0}, {0.5f, 0}, {180, 104}, {300, 72}}, "ButtonClaimX2Ads",
                                [ref] {
                                  if (auto* l = ref.get()) l->ButtonClaimX2Ads();
                                },
                                kVideoButtonColour)
                                .gameObject();
  // In the top corner: the claim's "Successfully!" notice shows near the bottom of the screen.
  button(world, "CloseLogin", card, "CLOSE", {{1, 1}, {1, 1}, {-100, -40}, {160, 44}}, "CloseLogin",
         [ref] {
           if (auto* l = ref.get()) l->CloseLogin();
         },
         {0.3f, 0.3f, 0.35f, 1});
  m.uiLogin7Day = &popup;
  popup.setActive(false);
}

}  // namespace velmora::game::scenes
