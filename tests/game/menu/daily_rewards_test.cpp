// The menu's daily rewards: the login calendar's day rule over dates (first start, a waiting
// unclaimed day, the same date, other dates with the same day of the month, a clock set back,
// unreadable saved text), its reward table and claims; the daily missions' progress, collection
// and badge, fed by the game state's win count that every mode calls.
#include "engine/platform/clock.h"
#include "engine/ui/rect_transform.h"
#include "game/menu/daily_mission.h"
#include "game/menu/menu_fixture.h"
#include "game/menu/ui_login_7_day.h"

namespace velmora::game::menu {
namespace {

namespace platform = engine::platform;
using state::Prefs;
using testing::MenuScene;

// The text must be in the form parseUtcDateTime reads. The calendar test also compares the same
// text with the date written back, so the table entries have to match that form exactly.
platform::DateTime at(const char* text) {
  return platform::dateTimeFromEpochSeconds(platform::parseUtcDateTime(text).value());
}

// ------------------------------------------------------------------ the calendar's day rule

TEST_F(MenuScene, CalendarAdvancesOnceOnAnotherDateAfterAClaimAndOnlyThen) {
  // One row holds the store before the call, the moment of asking, and the answer and store
  // expected afterwards.
  struct Case {
    const char* what;
    const char* saved;  // nullptr: no "last_day_play" yet
    int claimed, count;
    const char* today;
    bool expectClaimed;
    int expectCount;
    bool rewritesDate;
  };
  // Two things decide a row: whether the saved day was claimed and whether the date differs. One
  // second across midnight moves the count from 1 to 2 after a claim, while a whole week moves
  // nothing when the day is unclaimed. An earlier date or unreadable text counts as another date.
  const Case cases[] = {
      {"first start", nullptr, 0, 0, "2027-03-05T09:00:00", false, 1, true},
      {"same date, later", "2027-03-05T09:00:00", 1, 1, "2027-03-05T23:59:59", true, 1, false},
      {"next date, just past midnight", "2027-03-05T23:59:59", 1, 1, "2027-03-06T00:00:00", false, 2, true},
      {"same day of the next month", "2027-03-05T09:00:00", 1, 3, "2027-04-05T09:00:00", false, 4, true},
      {"same day and month, next year", "2027-03-05T09:00:00", 1, 3, "2028-03-05T09:00:00", false, 4, true},
      {"clock set back a day", "2027-03-05T09:00:00", 1, 2, "2027-03-04T09:00:00", false, 3, true},
      {"unclaimed, a week later", "2027-03-05T09:00:00", 0, 2, "2027-03-12T09:00:00", false, 2, false},
      {"unreadable after a claim", "Fri Mar  5 09:00:00 2027", 1, 2, "2027-03-05T09:00:00", false, 3, true},
      {"empty after a claim", "", 1, 5, "2027-03-05T09:00:00", false, 6, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the previous row wrote; without it the first-start row's date and count would
    // leak into the rows after it.
    Prefs::DeleteAll();
    if (c.saved) Prefs::SetString("last_day_play", c.saved);
    // A count of 0 leaves the key out, as on a first start.
    if (c.count) Prefs::SetInt("count_login", c.count);
    Prefs::SetInt("login_7_claimed", c.claimed);
    const platform::DateTime today = at(c.today);
    EXPECT_EQ(UILogin7Day::CheckClaimedLogin(today), c.expectClaimed);
    EXPECT_EQ(Prefs::GetInt("count_login"), c.expectCount);
    const std::string written = Prefs::GetString("last_day_play");
    if (c.rewritesDate) {
      EXPECT_EQ(written, c.today) << "the new day is written in the one form read back";
      // The flag is cleared along with the new date, so the new day can be claimed.
      EXPECT_EQ(Prefs::GetInt("login_7_claimed"), 0);
    } else {
      // The old date has to stay as it was: a day left unclaimed keeps the date on which it was
      // reached.
      EXPECT_EQ(written, c.saved ? c.saved : "");
    }
    // Asked again the same moment, nothing moves: the menu and the popup both ask.
    EXPECT_EQ(UILogin7Day::CheckClaimedLogin(today), c.expectClaimed);
    EXPECT_EQ(Prefs::GetInt("count_login"), c.expectCount);
  }
}

TEST_F(MenuScene, CalendarRewardsAreCoinsOnFiveDaysAndCarsThreeAndSix) {
  // A zero marks a day that gives a car in place of coins, here days 3 and 7.
  const int coins[] = {2000, 3000, 0, 5000, 7000, 10000, 0};
  for (int day = 1; day <= 7; ++day) {
    SCOPED_TRACE("day " + std::to_string(day));
    EXPECT_EQ(UILogin7Day::coinsOfDay(day).value_or(0), coins[day - 1]);
    // Each day gives either coins or a car, not both and not neither.
    EXPECT_EQ(UILogin7Day::carOfDay(day).has_value(), coins[day - 1] == 0);
  }
  EXPECT_EQ(UILogin7Day::carOfDay(3), 3);
  // The car's number is not the day's number: day 7 gives car 6.
  EXPECT_EQ(UILogin7Day::carOfDay(7), 6);
  // Days outside 1 to 7 yield an empty result, not a zero reward.
  for (int day : {0, 8, -1}) {
    EXPECT_FALSE(UILogin7Day::coinsOfDay(day));
    EXPECT_FALSE(UILogin7Day::carOfDay(day));
  }
}

// The claims through the popup as the menu shows it, for each coin day plain and tripled.
TEST_F(MenuScene, ClaimPaysTheDaysCoinsTimesTheMultiplierOnceAndMarksTheDay) {
  // Days 3 and 7 are left out because they pay no coins, and value() below needs a coin day.
  for (int day : {1, 2, 4, 5, 6}) {
    for (int mul : {1, 3}) {
      SCOPED_TRACE("day " + std::to_string(day) + " x" + std::to_string(mul));
      restart();
      Prefs::SetInt("FirstTime", 1);
      // A balance other than zero shows that the reward is added to it and does not replace it.
      Prefs::SetInt("TotalPoints", 7);
      // The store holds the day before as claimed on an old date, so opening the menu moves the
      // calendar on to the wanted day: for day 4 the saved 3 becomes 4.
      Prefs::SetInt("count_login", day - 1);
      Prefs::SetInt("login_7_claimed", 1);
      Prefs::SetString("last_day_play", "2020-01-01T00:00:00");
      openMenu();
      ASSERT_TRUE(activeSelf("uiLogin7Day"));
      UILogin7Day* login = UILogin7Day::instance.get();
      ASSERT_NE(login, nullptr);
      EXPECT_EQ(login->countLogin, day);
      EXPECT_TRUE(login->isReady);
      login->ButtonClaim(mul);
      // Day 4 tripled pays 5000 x 3 = 15000, which brings the balance to 15007.
      const int paid = UILogin7Day::coinsOfDay(day).value() * mul;
      EXPECT_EQ(Prefs::GetInt("TotalPoints"), 7 + paid);
      EXPECT_EQ(Prefs::GetInt("login_7_claimed"), 1);
      EXPECT_TRUE(activeSelf("Claimed" + std::to_string(day)));
      EXPECT_EQ(noticesSaying("Successfully!"), 1);
      // The second claim comes with no frame in between, so the refusal has to take effect within
      // the first call.
      login->ButtonClaim(mul);
      EXPECT_EQ(Prefs::GetInt("TotalPoints"), 7 + paid) << "a claimed day pays once";
    }
  }
}

TEST_F(MenuScene, MarksShowEveryDayBeforeTodayAndAnUnfinishedVideoClaimsNothing) {
  Prefs::SetInt("FirstTime", 1);
  Prefs::SetInt("count_login", 4);
  // Day 4 is still unclaimed, so the old date below does not move the count on to 5.
  Prefs::SetInt("login_7_claimed", 0);
  Prefs::SetString("last_day_play", "2020-01-01T00:00:00");
  openMenu();
  // Has to be set before the offer is made, since it decides how the next rewarded video ends.
  networks->setNextRewardedEnd(engine::ads::VideoEnd::Skip);
  for (int day = 1; day <= 7; ++day) EXPECT_EQ(activeSelf("Claimed" + std::to_string(day)), day < 4) << day;
  EXPECT_TRUE(activeSelf("TodayHighlight4"));
  UILogin7Day::instance->ButtonClaimX2Ads();
  EXPECT_TRUE(ads::RewardedManager::instance->reward) << "the offer went to the video service";
  // Gives the skipped video time to end, so a claim wrongly paid at its end would show in the
  // checks below.
  seconds(2.0);
  EXPECT_EQ(Prefs::GetInt("login_7_claimed"), 0);
  EXPECT_TRUE(UILogin7Day::instance->isReady);
  EXPECT_TRUE(activeSelf("btnActiveClaim"));
}

// On the car days the lone CLAIM stands in the middle of the card; on coin days it stands left
// of the video claim.
TEST_F(MenuScene, TheLoneClaimOfACarDayIsCentred) {
  // Two coin days and the two car days, so both layouts are covered.
  for (const int day : {2, 3, 6, 7}) {
    SCOPED_TRACE(day);
    restart();
    Prefs::SetInt("FirstTime", 1);
    Prefs::SetInt("count_login", day);
    Prefs::SetInt("login_7_claimed", 0);
    Prefs::SetString("last_day_play", "2020-01-01T00:00:00");
    openMenu();
    core::GameObject* claim = world->findObject("btnActiveClaim");
    ASSERT_NE(claim, nullptr);
    // Both centres are taken in screen coordinates, which makes the button and its parent card
    // comparable.
    const float centre = claim->getComponent<engine::ui::RectTransform>()->screenRect().center().x;
    const float cardCentre = claim->parent()->getComponent<engine::ui::RectTransform>()->screenRect().center().x;
    const bool carDay = day == 3 || day == 7;
    EXPECT_EQ(activeSelf("btnActiveClaimX2"), !carDay);
    if (carDay)
      EXPECT_NEAR(centre, cardCentre, 1.0f);
    else
      EXPECT_LT(centre, cardCentre - 50.0f);
  }
}

// ------------------------------------------------------------------ daily missions

// Every mode's level run ends a win in the game state's IncreaseCountWinGame; the missions read
// that count, whichever mode added it.
TEST_F(MenuScene, WinsCountedByTheGameStateCompleteTheWinMissionsCappedAtTheirTargets) {
  struct Case {
    int wins;
    const char *one, *three, *five;
    int notice;
  };
  // Seven wins show as 1, 3 and 5 because each count stops at its own target, and three missions
  // are then ready. Three wins complete the first two and leave the last at 3 of 5.
  for (const Case& c :
       {Case{0, "0", "0", "0", 0}, Case{1, "1", "1", "1", 1}, Case{3, "1", "3", "3", 2}, Case{7, "1", "3", "5", 3}}) {
    SCOPED_TRACE(std::to_string(c.wins) + " wins");
    restart();
    Prefs::SetInt("FirstTime", 1);
    // Day 8 lies past the seven days that have rewards.
    Prefs::SetInt("count_login", 8);
    openMenu();
    for (int i = 0; i < c.wins; ++i) gm->IncreaseCountWinGame();
    EXPECT_EQ(gm->countWinGame, c.wins);
    EXPECT_EQ(Prefs::GetInt("CountWinGame"), c.wins) << "written at once";
    uim->ShowDailyMission();
    DailyMission& d = *DailyMission::instance;
    EXPECT_EQ(textOf("txtCountWin1"), c.one);
    EXPECT_EQ(textOf("txtCountWin2"), c.three);
    EXPECT_EQ(textOf("txtCountWin3"), c.five);
    EXPECT_EQ(d.countNotice, c.notice);
    // Index 0 is the one-win mission and index 2 the five-win mission; a button can be pressed
    // once its target is reached.
    EXPECT_EQ(d.btnCollectWin[0]->interactable, c.wins >= 1);
    EXPECT_EQ(d.btnCollectWin[2]->interactable, c.wins >= 5);
  }
}

TEST_F(MenuScene, EachMissionPaysOnceAndTheBadgeFollowsTheCountOnClose) {
  Prefs::SetInt("FirstTime", 1);
  Prefs::SetInt("count_login", 8);
  Prefs::SetInt("TotalPoints", 0);
  openMenu();
  // One watched video completes the fourth mission, and the five wins below complete the other
  // three, hence the 4 on the badge.
  gm->countWatchAds = 1;
  for (int i = 0; i < 5; ++i) gm->IncreaseCountWinGame();
  uim->StartCheckMission();
  EXPECT_EQ(textOf("txtNoticeDailyMission"), "4");
  uim->ShowDailyMission();
  DailyMission& d = *DailyMission::instance;
  int paid = 0;
  for (int n = 0; n < 4; ++n) {
    d.CollectMission(n);
    // The running sum uses the screen's own reward table; the total of 1100 checked after the loop
    // pins the table itself.
    paid += d.reward[static_cast<std::size_t>(n)];
    EXPECT_EQ(Prefs::GetInt("TotalPoints"), paid);
    EXPECT_FALSE(activeSelf("Mission" + std::to_string(n)));
    d.CollectMission(n);
    EXPECT_EQ(Prefs::GetInt("TotalPoints"), paid) << "collected today: nothing more";
  }
  EXPECT_EQ(paid, 1100);
  // Numbers outside 0 to 3 pay nothing and must not reach the reward table.
  for (int n : {-1, 4, 9}) d.CollectMission(n);
  EXPECT_EQ(Prefs::GetInt("TotalPoints"), 1100);
  EXPECT_EQ(d.countNotice, 0);
  // The badge is brought up to date on closing: with nothing left to collect it disappears.
  d.Close();
  EXPECT_FALSE(active("noticeDailyMission"));
  // Opened again, the collected rows stay hidden and count for nothing.
  uim->ShowDailyMission();
  EXPECT_EQ(d.countNotice, 0);
  for (int n = 0; n < 4; ++n) EXPECT_FALSE(activeSelf("Mission" + std::to_string(n)));
}

}  // namespace
}  // namespace velmora::game::menu
