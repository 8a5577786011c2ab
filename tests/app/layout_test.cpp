// Every panel and popup of the menu and the stunt scene at 16:9, 4:3 and 21:9, opened as a player opens them, each
// checked as a person would read it (layout_check.h). A view is a short script from a fresh menu,
// so the level's panels join by adding rows to a table. Today's calendar day is claimed at the
// start, so the calendar, which would open by itself over every menu view, opens only where a
// view asks for it.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

#include "app/script.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "layout_check.h"

namespace velmora::app {
namespace {

namespace fs = std::filesystem;
using testing::layoutFaults;
using testing::ScreenSizer;

// One row of a view table. MenuLayout::open appends the script to kMenuStart, which ends in a
// newline, so a row begins with a whole command of its own. The name appears only in the trace of
// a failure.
struct View {
  const char* name;
  const char* script;  // from the menu just loaded, on a store of a player a few levels in
};

// The prefs are written before MainMenu loads, so the scene starts from them. Today's claim is
// last_day_play, two hours before the clock on the same day, together with login_7_claimed 1. The
// rows that need another calendar state overwrite these values and load MainMenu again.
constexpr const char* kMenuStart = R"(prefs set FirstTime 1
prefs set firsttimepolicy 1
prefs set policyshow 1
prefs set rated 1
prefs set UnlockedLevels 3
prefs set TotalPoints 100
clock 2027-03-07T10:00:00
prefs text last_day_play 2027-03-07T08:00:00
prefs set count_login 2
prefs set login_7_claimed 1
scene MainMenu
advance 3
)";

// MainMenu is already loaded when a row starts, so a row that changes what the menu shows from its
// start sets the pref and loads the scene again before it presses anything. The expect lines tie a
// row to the panel it is named for. The full purse is the largest signed 32-bit number, ten digits
// that the coin text must have room for.
const View kMenuViews[] = {
    {"main menu", "expect inactive uiLogin7Day"},
    {"calendar", "press button7Day\nadvance 1\nexpect active uiLogin7Day"},
    {"calendar, first day",
     "prefs set count_login 0\nprefs set login_7_claimed 0\nscene MainMenu\nadvance 3\n"
     "expect active uiLogin7Day"},
    {"settings", "press ShowPopSetting\nadvance 1"},
    {"display settings", "press ShowPopSetting\npress ShowPopDisplay\nadvance 1"},
    {"key settings", "press ShowPopSetting\npress ShowPopKeys\nadvance 1"},
    {"key settings, waiting", "press ShowPopSetting\npress ShowPopKeys\nadvance 1\npress Bind_brake\nframes 1"},
    {"skies", "press ShowPopSkybox\nadvance 1"},
    {"rate", "press RateUsButton\nadvance 1"},
    {"more games", "press MoreGamesButton\nadvance 1"},
    {"modes", "press PlayButton\nadvance 1"},
    {"racing offer", "press PlayButton\npress RaceModeButton\nadvance 1"},
    {"stunt levels", "press PlayButton\npress StuntModeButton\nadvance 1"},
    {"car notice",
     "prefs set UnlockedLevels 8\nscene MainMenu\nadvance 3\npress PlayButton\npress StuntModeButton\n"
     "press LevelStunt8\nadvance 1"},
    {"calendar claimed",
     "prefs set count_login 2\nprefs set login_7_claimed 1\nprefs text last_day_play 2027-03-06T09:00:00\n"
     "clock 2027-03-07T10:00:00\nscene MainMenu\nadvance 1\npress btnActiveClaim\nexpect notice Successfully!"},
    {"garage", "press MainMenuCarButton\nadvance 1"},
    {"not enough coins", "press MainMenuCarButton\npress ChangeCar5\npress BuyBTN\nadvance 1"},
    {"car bought",
     "prefs set TotalPoints 90000\nscene MainMenu\nadvance 3\npress MainMenuCarButton\n"
     "press ChangeCar5\npress BuyBTN\nadvance 1"},
    {"exit", "platform android\nkey back\nadvance 1"},
    {"first-run notice", "prefs clear\nprefs set FirstTime 1\nprefs set policyshow 1\nscene MainMenu\nadvance 3"},
    {"no internet", "network off\npress PlayButton\npress OnlineDerbyButton\nadvance 1"},
    {"a full purse", "prefs set TotalPoints 2147483647\nscene MainMenu\nadvance 3"},
};

// The stunt scene's panels and popups, each reached as a player reaches it.
#define STUNT_RUN(level, car)                                                                             \
  "ads first interstitial nofill\nads second interstitial nofill\nads third interstitial nofill\n"        \
  "prefs set tutoshow 1\nmode stunts\nprefs set CurrentLevel " #level "\nprefs set SelectedVehicle " #car \
  "\nscene Game\nadvance 1\n"
// Closes the hint first and then skips the intro. The pieces join as adjacent string literals, so
// each must end in a newline or its last command would run into the first command of the next
// piece.
#define PLAYING "press btnGotit\npress SkipBtn\nadvance 1\n"
// Five placements of the player on an object tagged collider, with three frames after each so that
// one fall is handled before the next. The "out of lives" row adds a sixth and expects popLives;
// "life offer" stops at five and presses ResetCar to bring up popLiveButton.
#define FIVE_FALLS                                                                   \
  "place Player at tag:collider\nframes 3\nplace Player at tag:collider\nframes 3\n" \
  "place Player at tag:collider\nframes 3\nplace Player at tag:collider\nframes 3\n" \
  "place Player at tag:collider\nframes 3\n"

// STUNT_RUN loads the scene itself, so prefs a row needs at the start stand before it, as in "mode
// unlocked" and "rate". The waits pick the state: 4 s after the finish shows MissionCompletePanel,
// 12 s shows it with its btnCancel as well, and 170 s without driving runs the clock out.
const View kStuntViews[] = {
    {"intro with the hint", STUNT_RUN(4, 6) "expect active StartingMessage"},
    {"intro with the untimed hint", STUNT_RUN(1, 0) "expect active StartingMessage"},
    {"driving", STUNT_RUN(4, 6) PLAYING "expect active Controls"},
    {"pause", STUNT_RUN(4, 6) PLAYING "press PauseButton\nadvance 1\nexpect active PausePanel"},
    {"complete", STUNT_RUN(4, 6) PLAYING "place Player at tag:finish\nadvance 4\nexpect active MissionCompletePanel"},
    {"complete, reward taken", STUNT_RUN(4, 6) PLAYING
     "place Player at tag:finish\nadvance 4\npress CollectReward\nadvance 1\nexpect active buttonBot2"},
    {"complete, countdown over",
     STUNT_RUN(4, 6) PLAYING "place Player at tag:finish\nadvance 12\nexpect active btnCancel@MissionCompletePanel"},
    {"time up", STUNT_RUN(4, 6) PLAYING "advance 170\nexpect active timeFinishedPanel"},
    {"failed", STUNT_RUN(4, 6) PLAYING "advance 170\ntimescale 1\nadvance 6\npress "
                                       "LevelFail@timeFinishedPanel\nadvance 1\nexpect active MissionFailPanel"},
    {"out of lives",
     STUNT_RUN(4, 6) PLAYING FIVE_FALLS "place Player at tag:collider\nframes 3\nexpect active popLives"},
    {"life offer", STUNT_RUN(4, 6) PLAYING FIVE_FALLS "press ResetCar\nframes 3\nexpect active popLiveButton"},
    {"mode unlocked", "prefs set modelocks 0\n" STUNT_RUN(6, 6) PLAYING
     "place Player at tag:finish\nadvance 4\nexpect active modeDialogue"},
    {"old car", STUNT_RUN(9, 1) PLAYING "place Player at tag:collider\nframes 3\nexpect active oldCarShowDialogue"},
    {"car notice",
     STUNT_RUN(7, 1) PLAYING "place Player at tag:finish\nadvance 4\npress CollectReward\npress NextBTN\nadvance 1\n"
                             "expect active popNotiUnlockCar"},
    {"rate", "prefs set rated 0\nprefs set KeyEpRateStar 0\nprefs set RandomStartGame 1\n" STUNT_RUN(3, 6) PLAYING
     "place Player at tag:finish\nadvance 4\npress CollectReward\npress NextBTN\nadvance 1\nexpect active popRate"},
};

// The online match: the players joining, the starting popup once they have, and the fight with
// the leaderboard and the opponents' labels (the autopilot drives into the pack).
#define ONLINE_MATCH                                                                               \
  "ads first interstitial nofill\nads second interstitial nofill\nads third interstitial nofill\n" \
  "network on\nprefs set SelectedVehicle 10\nscene DerbyModeOnline\n"
// The first two rows pin the change-over: at 3 s loading1 is up and startingPopup is not, at 10 s
// it is the other way round. The rows after them press startTheRace only once those 10 s have
// passed. The fight is looked at 8 s and 25 s after the autopilot starts, because one frame shows
// only one arrangement of the labels.
const View kOnlineDerbyViews[] = {
    {"joining", ONLINE_MATCH "advance 3\nexpect active loading1\nexpect inactive startingPopup"},
    {"starting popup", ONLINE_MATCH "advance 10\nexpect inactive loading1\nexpect active startingPopup"},
    {"fighting", ONLINE_MATCH "advance 10\npress startTheRace\nadvance 10\nautopilot on\nadvance 8"},
    {"fighting later", ONLINE_MATCH "advance 10\npress startTheRace\nadvance 10\nautopilot on\nadvance 25"},
    {"match over", ONLINE_MATCH "advance 10\npress startTheRace\nadvance 10\nautopilot on\nadvance 240\n"
                                "expect active MissionCompletePanel"},
};

// The online HUD's fixed pieces (the leaderboard, the car badge, the health bar) keep apart, and
// the floating labels over the cars cover none of them nor another shown label.
std::vector<std::string> labelFaults(const engine::core::World& world) {
  std::vector<std::string> faults;
  // Holds the fixed pieces first and then each label piece as the walk meets it. A new box is
  // compared with those already here, so an overlapping pair is reported once.
  std::vector<std::pair<std::string, engine::ui::Rect>> taken;
  for (const char* name : {"LeaderboardTitle", "profileCarParentGamePlay", "CarPlayerCard", "HealthBack"}) {
    const auto* o = world.findObject(name);
    const auto* r = o && o->activeInHierarchy() ? o->getComponent<engine::ui::RectTransform>() : nullptr;
    if (!r) continue;
    for (const auto& [other, at] : taken)
      if (r->screenRect().overlaps(at)) faults.push_back(fmt::format("{} covers {}", name, other));
    taken.emplace_back(name, r->screenRect());
  }
  for (const engine::ui::UiNode& n : engine::ui::drawOrder(world)) {
    // Climbs from the widget itself to the nearest object whose name begins with "PositionPanel";
    // rfind with position 0 matches only at the start of the name. A null result means the widget
    // belongs to no floating label.
    const engine::core::GameObject* label = n.object;
    while (label && label->name().rfind("PositionPanel", 0) != 0) label = label->parent();
    if (!label || n.screenRect.size.x <= 0.0f || n.screenRect.size.y <= 0.0f) continue;
    // Pieces of one label may overlap each other, which is why the owner's name is compared first.
    // A second piece of PositionPanel3 passes over the first, while a piece of PositionPanel4 in
    // the same place is a fault. This needs every label to have a name of its own.
    for (const auto& [owner, r] : taken)
      if (owner != label->name() && n.screenRect.overlaps(r))
        faults.push_back(fmt::format("{} of {} covers {}", n.object->name(), label->name(), owner));
    taken.emplace_back(label->name(), n.screenRect);
  }
  return faults;
}

// The markers of the cars out of view stand at the screen's edge but never on a HUD widget that
// stays put (a count, a button, the leaderboard, the bars) nor on each other.
std::vector<std::string> markerFaults(const engine::core::World& world) {
  // The list mixes widgets of the derby and the online match. A name that is not found or not
  // active is skipped, so the same check serves both scenes.
  std::vector<std::pair<std::string, engine::ui::Rect>> fixed;
  for (const char* name :
       {"CarsLeftLabel", "CarsLeftText", "ChancesLeftLabel", "ChancesLeftText", "HealthBack", "btnRocket",
        "PauseButton", "camAngleChange", "buttongSoundControl", "TimeShow", "CoinIcon", "textPointsGamePlay",
        "SpeedometerPlate", "LeaderboardTitle", "profileCarParentGamePlay", "CarPlayerCard"}) {
    const auto* o = world.findObject(name);
    const auto* r = o && o->activeInHierarchy() ? o->getComponent<engine::ui::RectTransform>() : nullptr;
    if (r) fixed.emplace_back(name, r->screenRect());
  }
  std::vector<std::string> faults;
  // Each marker joins the list after its own check, so later markers are compared with it: if 2
  // and 5 overlap, the one line is "DerbyMarker5 covers DerbyMarker2". The line has to begin with
  // the marker's name, because DerbyMarkersKeepClearOfTheHud filters on that.
  for (int i = 0; i < 16; ++i) {
    const std::string name = "DerbyMarker" + std::to_string(i);
    const auto* o = world.findObject(name);
    const auto* r = o && o->activeInHierarchy() ? o->getComponent<engine::ui::RectTransform>() : nullptr;
    if (!r) continue;
    for (const auto& [other, at] : fixed)
      if (r->screenRect().overlaps(at)) faults.push_back(fmt::format("{} covers {}", name, other));
    fixed.emplace_back(name, r->screenRect());
  }
  return faults;
}

// The coin total a reward's payout coins land on counts up while the reward panel is up, so it
// shows over that panel: nothing of a popup is drawn after it where it stands, save the flying
// coins themselves.
std::vector<std::string> payoutTotalFaults(const engine::core::World& world) {
  const std::vector<engine::ui::UiNode> order = engine::ui::drawOrder(world);
  // Looks at the object and all its parents, so one OverModal on a group excuses everything under
  // it.
  auto overModal = [](const engine::core::GameObject* o) {
    for (; o; o = o->parent())
      if (o->getComponent<engine::ui::OverModal>()) return true;
    return false;
  };
  // Groups draw nothing; an image or a text does.
  auto drawn = [](const engine::core::GameObject* o) {
    return o->getComponent<engine::ui::Image>() || o->getComponent<engine::ui::Text>();
  };
  std::vector<std::string> faults;
  const auto total = std::find_if(order.begin(), order.end(),
                                  [](const engine::ui::UiNode& n) { return n.object->name() == "TotalCoins"; });
  // A view without the total is a fault, not a pass; otherwise a renamed or hidden total would
  // leave the test with nothing to check.
  if (total == order.end()) return {"no coin total on screen"};
  // The walk starts just behind the total, since whatever was drawn before it lies underneath and
  // cannot hide it.
  for (auto it = total + 1; it != order.end(); ++it)
    if (drawn(it->object) && !overModal(it->object) && it->screenRect.overlaps(total->screenRect))
      faults.push_back(fmt::format("{} is drawn over the coin total", it->object->name()));
  return faults;
}

// Both rows stop 1 s after CollectReward and expect buttonBot2, which shows that the reward was
// taken. The derby has no finish to be placed at, so the autopilot fights for 200 s to reach its
// MissionCompletePanel.
const View kPayoutViews[] = {
    {"stunt reward taken",
     STUNT_RUN(4, 6) PLAYING "place Player at tag:finish\nadvance 4\npress CollectReward\nadvance 1\n"
                             "expect active buttonBot2"},
    {"derby reward taken",
     "ads first interstitial nofill\nads second interstitial nofill\nads third interstitial nofill\n"
     "prefs set modelocks 3\nmode derby\nprefs set CurrentLevel 1\nscene DerbyMode\nadvance 1\n"
     "press startTheRace\nadvance 4\nautopilot on\nadvance 200\nexpect active MissionCompletePanel\n"
     "press CollectReward\nadvance 1\nexpect active buttonBot2"},
};

// The greeting over the first level's tutorial stands in the gap between the RESET and VIEW
// buttons; at any screen shape it keeps clear of every button shown with it.
std::vector<std::string> greetingFaults(const engine::core::World& world) {
  const auto* hello = world.findObject("HintTextHello");
  const auto* at = hello && hello->activeInHierarchy() ? hello->getComponent<engine::ui::RectTransform>() : nullptr;
  // A missing greeting counts as a fault, so each row of kGreetingViews also proves that the
  // greeting is up.
  if (!at) return {"no greeting on screen"};
  std::vector<std::string> faults;
  // The buttons come from the draw order and not from a list of names, so a button added to the
  // HUD is checked without a change here.
  for (const engine::ui::UiNode& n : engine::ui::drawOrder(world))
    if (n.object->getComponent<engine::ui::Button>() && n.screenRect.overlaps(at->screenRect()))
      faults.push_back(fmt::format("the greeting covers {}", n.object->name()));
  return faults;
}

// Sets tutoshow to 0 where STUNT_RUN sets it to 1, which is why the tutorial comes up in these
// rows. The look is taken 1.6 s after SkipBtn: 1 s from PLAYING and 0.6 s more.
#define FIRST_LEVEL                                                                                \
  "ads first interstitial nofill\nads second interstitial nofill\nads third interstitial nofill\n" \
  "prefs set tutoshow 0\nmode stunts\nprefs set CurrentLevel 1\nscene Game\nadvance 1\n" PLAYING "advance 0.6\n"
// Three presses of TutorialNext end the tutorial. The second row still needs the greeting on
// screen, so it also fails if the greeting goes away with the tutorial.
const View kGreetingViews[] = {
    {"tutorial", FIRST_LEVEL "expect active TutorialCaption"},
    {"tutorial done",
     FIRST_LEVEL "press TutorialNext\npress TutorialNext\npress TutorialNext\nexpect inactive Tutorial"},
};

// The top of the race's screen at the start: the clock, the place under it and the lights plate
// under that, with the controls line under the plate at the green light; no two touch.
std::vector<std::string> raceStartFaults(const engine::core::World& world) {
  // crowdingFaults passes over names that are not shown, so DriveHint takes part only where it is
  // up. An overlap counts once it is more than 1 px both ways.
  return testing::crowdingFaults(world, {"TimeShow", "RacePosition", "LightsPanel", "DriveHint"});
}

// Adds no wait after loading the scene, so the times in the rows count from the load.
#define RACE_RUN(level)                                                                            \
  "ads first interstitial nofill\nads second interstitial nofill\nads third interstitial nofill\n" \
  "mode racing\nprefs set CurrentLevel " #level "\nscene SecondMode\n"
// At 4.5 s the lights are still red and at 6.2 s they are green. The sprite is checked in each row
// so that a change in the countdown's timing fails here, instead of letting the row look at the
// wrong moment. Level 1 has one opponent, hence place 2/2, and level 10 has five, hence 6/6.
const View kRaceStartViews[] = {
    {"red lights, one opponent", RACE_RUN(1) "advance 4.5\nexpect field Image@Light0.sprite Icons/light_red\n"
                                             "expect text RacePosition 2/2"},
    {"red lights, five opponents", RACE_RUN(10) "advance 4.5\nexpect field Image@Light0.sprite Icons/light_red\n"
                                                "expect text RacePosition 6/6"},
    {"green light",
     RACE_RUN(1) "advance 6.2\nexpect field Image@Light0.sprite Icons/light_green\nexpect active DriveHint"},
};

// The stunt intro's SKIP stands over the speed's plate at the bottom, not on it.
std::vector<std::string> skipFaults(const engine::core::World& world) {
  return testing::crowdingFaults(world, {"SkipButton", "SpeedometerPlate"});
}

// PLAYING is not used here because it would press SkipBtn and leave the intro. The row closes only
// the hint, and it expects SkipButton active because a hidden one would be passed over by the
// check.
const View kStuntIntroViews[] = {
    {"intro, hint closed", STUNT_RUN(2, 0) "press btnGotit\nframes 2\nexpect active SkipButton"},
};

// While the controls line shows at the start of driving, it stands clear of the RESET and VIEW
// buttons beside it and of the derby's health figure under it.
std::vector<std::string> drivingHudFaults(const engine::core::World& world) {
  // Every two names of the list are compared, so HealthText must keep off HealthBack as well as
  // off the controls line. The derby row expects HealthText active so that this comparison takes
  // place.
  return testing::crowdingFaults(world, {"DriveHint", "ResetCar", "camAngleChange", "HealthText", "HealthBack"});
}

const View kDrivingViews[] = {
    {"stunt", STUNT_RUN(4, 6) PLAYING "expect active DriveHint"},
    {"derby",
     "ads first interstitial nofill\nads second interstitial nofill\nads third interstitial nofill\n"
     "prefs set modelocks 3\nmode derby\nprefs set CurrentLevel 1\nscene DerbyMode\nadvance 1\n"
     "press startTheRace\nadvance 4\nexpect active DriveHint\nexpect active HealthText"},
};

// The top bar's right-hand buttons stand evenly spaced, whichever of them are shown: the
// calendar's button gone after its last day leaves no hole.
std::vector<std::string> topBarRowFaults(const engine::core::World& world) {
  std::vector<engine::ui::Rect> shown;
  for (const char* name : {"ShowDailyMission", "button7Day", "ShowPopSkybox", "ShowPopSetting"}) {
    const auto* o = world.findObject(name);
    if (const auto* r = o && o->activeInHierarchy() ? o->getComponent<engine::ui::RectTransform>() : nullptr)
      shown.push_back(r->screenRect());
  }
  // The buttons were gathered in the order of the names above. Gaps are measured between
  // neighbours, so they must first stand from left to right.
  std::sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a.min().x < b.min().x; });
  std::vector<std::string> faults;
  // One comparison takes two gaps and so three buttons; with fewer shown the result is empty.
  // Buttons 60 px wide at x 100, 170 and 310 have gaps of 10 and 80 px, which is a fault.
  // Differences up to 1 px pass, which leaves room for rounding.
  for (std::size_t i = 2; i < shown.size(); ++i) {
    const float before = shown[i - 1].min().x - shown[i - 2].max().x;
    const float gap = shown[i].min().x - shown[i - 1].max().x;
    if (std::abs(gap - before) > 1.0f)
      faults.push_back(fmt::format("a gap of {:.0f} px after one of {:.0f} px", gap, before));
  }
  return faults;
}

// A count_login of 8 takes the calendar's button away, but only in a menu loaded after it is set,
// so both of those rows load MainMenu again. The expect lines make sure that the row is measured
// with the button in the state the name says.
const View kTopBarViews[] = {
    {"calendar running", "expect active button7Day"},
    {"calendar over",
     "prefs set count_login 8\nscene MainMenu\nadvance 3\nexpect inactive button7Day\nexpect active ShowDailyMission"},
    {"garage, calendar over",
     "prefs set count_login 8\nscene MainMenu\nadvance 3\npress MainMenuCarButton\nadvance 1\n"
     "expect inactive button7Day"},
};

// Moments of the derby and the online match with cars out of view on every side: the player
// drives into the pack, so opponents pass the screen's edges behind the buttons.
#define DERBY_FIGHT                                                                                \
  "ads first interstitial nofill\nads second interstitial nofill\nads third interstitial nofill\n" \
  "prefs set modelocks 3\nmode derby\nprefs set SelectedVehicle 0\n"
// The times in the names count from the moment the autopilot starts. Each row is checked at its
// last frame only, so the online match is looked at three times as the cars move. The standing
// rows leave the autopilot off. DERBY_FIGHT loads no scene, because the row has to set
// CurrentLevel before the load.
const View kMarkerViews[] = {
    {"online, 5 s", ONLINE_MATCH "advance 10\npress startTheRace\nadvance 10\nautopilot on\nadvance 5"},
    {"online, 12 s", ONLINE_MATCH "advance 10\npress startTheRace\nadvance 10\nautopilot on\nadvance 12"},
    {"online, 20 s", ONLINE_MATCH "advance 10\npress startTheRace\nadvance 10\nautopilot on\nadvance 20"},
    {"online, standing", ONLINE_MATCH "advance 10\npress startTheRace\nadvance 14"},
    {"arena 1, standing",
     DERBY_FIGHT "prefs set CurrentLevel 1\nscene DerbyMode\nadvance 1\npress startTheRace\nadvance 9"},
    {"arena 3, 10 s",
     DERBY_FIGHT "prefs set CurrentLevel 3\nscene DerbyMode\nadvance 1\npress startTheRace\nadvance 5\n"
                 "autopilot on\nadvance 10"},
};

struct Screen {
  const char* name;
  glm::vec2 pixels;
};
// The name function at the end of the file maps each name here to a test name and gives its last
// one to whatever it does not know. A fourth screen therefore needs a branch there, since
// GoogleTest wants the names of a suite's parameters to be unique.
const Screen kScreens[] = {{"16:9", {1280, 720}}, {"4:3", {1024, 768}}, {"21:9", {2560, 1080}}};

// Runs each test once per screen. Every view gets a new Session on an emptied store, so no view
// depends on the one before it; the tests share only the folder, the options and the font.
class MenuLayout : public ::testing::TestWithParam<Screen> {
 protected:
  void SetUp() override {
    engine::core::setConsoleLogging(false);
    // The process id keeps test processes that run at the same time out of each other's stores.
    // The folder is removed before use as well, in case a run that broke off left one behind.
    dir = fs::temp_directory_path() / ("velmora_layout_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    options.dataDir = dir / "data";
    options.assetsDir = VELMORA_ASSETS_DIR;
  }
  void TearDown() override {
    fs::remove_all(dir);
    engine::core::setConsoleLogging(true);
  }

  // Opens the view on a fresh game at the screen's size; returns what the script said on failure.
  std::string open(const View& view, const Screen& screen, std::vector<std::string>& faults,
                   std::vector<std::string> (*moreFaults)(const engine::core::World&) = nullptr) {
    // A test opens many views with one fixture, so the store is emptied here for each of them;
    // SetUp alone would let the prefs of one view reach the next.
    fs::remove_all(options.dataDir);
    ScriptRunner runner;
    std::ostringstream out, err;
    if (!runner.load(std::string(kMenuStart) + view.script, err)) return err.str();
    Session session(options);
    ScreenSizer sizer(session.app().world(), screen.pixels);
    session.app().world().addSystem(&sizer);
    // As a system the sizer sets the size again on each input poll, which reaches the canvases of
    // scenes the script loads later. This direct call covers those that exist before the first
    // frame.
    sizer.apply();
    const bool ran = runner.run(session, out, err);
    if (ran) {
      // One more frame lets the effect of the script's last command reach the layout before it is
      // measured.
      session.frames(1);
      // Both checks read the live world, so they run before the session ends. The general faults
      // replace what the caller passed and those of moreFaults are added behind them. If the
      // script fails, the list is left alone and only the script's message is returned.
      faults = layoutFaults(session.app().world(), screen.pixels, font);
      if (moreFaults)
        for (std::string& f : moreFaults(session.app().world())) faults.push_back(std::move(f));
    }
    // The sizer is a local declared after the session and is destroyed before it, so it must leave
    // the world first or the world would keep a pointer to a dead system. This runs whether or not
    // the script succeeded.
    session.app().world().removeSystem(&sizer);
    return ran ? "" : err.str();
  }

  fs::path dir;
  AppOptions options;
  // The game's font from the assets folder, used to measure texts. The tests that report text
  // faults first assert that it loaded, since the measurements mean nothing without it.
  engine::ui::FontMetrics font{engine::ui::defaultFontFile(VELMORA_ASSETS_DIR)};
};

TEST_P(MenuLayout, EveryPanelAndPopupReads) {
  ASSERT_TRUE(font.ok());
  const Screen& screen = GetParam();
  for (const View& view : kMenuViews) {
    SCOPED_TRACE(std::string(view.name) + " at " + screen.name);
    std::vector<std::string> faults;
    const std::string failed = open(view, screen, faults);
    // An expectation, not an assertion, so the remaining views are still opened after one fails.
    // Each fault is its own failure under the trace of its view and screen.
    EXPECT_EQ(failed, "") << "the view did not open";
    for (const std::string& f : faults) ADD_FAILURE() << f;
  }
}

TEST_P(MenuLayout, EveryStuntPanelAndPopupReads) {
  ASSERT_TRUE(font.ok());
  const Screen& screen = GetParam();
  for (const View& view : kStuntViews) {
    SCOPED_TRACE(std::string(view.name) + " at " + screen.name);
    std::vector<std::string> faults;
    const std::string failed = open(view, screen, faults);
    EXPECT_EQ(failed, "") << "the view did not open";
    for (const std::string& f : faults) ADD_FAILURE() << f;
  }
}

TEST_P(MenuLayout, EveryOnlineDerbyPanelAndLabelReads) {
  ASSERT_TRUE(font.ok());
  const Screen& screen = GetParam();
  for (const View& view : kOnlineDerbyViews) {
    SCOPED_TRACE(std::string(view.name) + " at " + screen.name);
    std::vector<std::string> faults;
    const std::string failed = open(view, screen, faults, labelFaults);
    EXPECT_EQ(failed, "") << "the view did not open";
    for (const std::string& f : faults) ADD_FAILURE() << f;
  }
}

TEST_P(MenuLayout, DerbyMarkersKeepClearOfTheHud) {
  // The font is not asserted here because the faults that depend on measured text are dropped
  // below.
  const Screen& screen = GetParam();
  for (const View& view : kMarkerViews) {
    SCOPED_TRACE(std::string(view.name) + " at " + screen.name);
    std::vector<std::string> faults;
    const std::string failed = open(view, screen, faults, markerFaults);
    EXPECT_EQ(failed, "") << "the view did not open";
    // open() also returns the general layout faults, whose lines begin with other words such as
    // "overlap:" or "text". Only the lines of markerFaults begin with a marker's name, so only
    // they fail this test.
    for (const std::string& f : faults)
      if (f.rfind("DerbyMarker", 0) == 0) ADD_FAILURE() << f;
  }
}

TEST_P(MenuLayout, TheRewardCountsUpInSight) {
  ASSERT_TRUE(font.ok());
  const Screen& screen = GetParam();
  for (const View& view : kPayoutViews) {
    SCOPED_TRACE(std::string(view.name) + " at " + screen.name);
    std::vector<std::string> faults;
    // The general faults are reported together with those of payoutTotalFaults, so these views
    // have to pass both checks.
    const std::string failed = open(view, screen, faults, payoutTotalFaults);
    EXPECT_EQ(failed, "") << "the view did not open";
    for (const std::string& f : faults) ADD_FAILURE() << f;
  }
}

TEST_P(MenuLayout, TheGreetingKeepsClearOfTheButtons) {
  ASSERT_TRUE(font.ok());
  const Screen& screen = GetParam();
  for (const View& view : kGreetingViews) {
    SCOPED_TRACE(std::string(view.name) + " at " + screen.name);
    std::vector<std::string> faults;
    const std::string failed = open(view, screen, faults, greetingFaults);
    EXPECT_EQ(failed, "") << "the view did not open";
    for (const std::string& f : faults) ADD_FAILURE() << f;
  }
}

TEST_P(MenuLayout, TheRaceStartKeepsItsTextsOffTheLights) {
  ASSERT_TRUE(font.ok());
  const Screen& screen = GetParam();
  for (const View& view : kRaceStartViews) {
    SCOPED_TRACE(std::string(view.name) + " at " + screen.name);
    std::vector<std::string> faults;
    const std::string failed = open(view, screen, faults, raceStartFaults);
    EXPECT_EQ(failed, "") << "the view did not open";
    for (const std::string& f : faults) ADD_FAILURE() << f;
  }
}

TEST_P(MenuLayout, TheStuntIntroKeepsSkipOffTheSpeed) {
  ASSERT_TRUE(font.ok());
  const Screen& screen = GetParam();
  for (const View& view : kStuntIntroViews) {
    SCOPED_TRACE(std::string(view.name) + " at " + screen.name);
    std::vector<std::string> faults;
    const std::string failed = open(view, screen, faults, skipFaults);
    EXPECT_EQ(failed, "") << "the view did not open";
    for (const std::string& f : faults) ADD_FAILURE() << f;
  }
}

TEST_P(MenuLayout, TheControlsLineKeepsClearOfTheDrivingHud) {
  ASSERT_TRUE(font.ok());
  const Screen& screen = GetParam();
  for (const View& view : kDrivingViews) {
    SCOPED_TRACE(std::string(view.name) + " at " + screen.name);
    std::vector<std::string> faults;
    const std::string failed = open(view, screen, faults, drivingHudFaults);
    EXPECT_EQ(failed, "") << "the view did not open";
    for (const std::string& f : faults) ADD_FAILURE() << f;
  }
}

TEST_P(MenuLayout, TheTopBarRowClosesUp) {
  ASSERT_TRUE(font.ok());
  const Screen& screen = GetParam();
  for (const View& view : kTopBarViews) {
    SCOPED_TRACE(std::string(view.name) + " at " + screen.name);
    std::vector<std::string> faults;
    const std::string failed = open(view, screen, faults, topBarRowFaults);
    EXPECT_EQ(failed, "") << "the view did not open";
    for (const std::string& f : faults) ADD_FAILURE() << f;
  }
}

// GoogleTest allows only letters, digits and underscores in a parameter's name, so "16:9" cannot
// be used as it stands.
INSTANTIATE_TEST_SUITE_P(Screens, MenuLayout, ::testing::ValuesIn(kScreens), [](const auto& caseInfo) {
  return std::string(caseInfo.param.name == std::string("16:9")  ? "Wide16x9"
                     : caseInfo.param.name == std::string("4:3") ? "Square4x3"
                                                                 : "Ultrawide21x9");
});

}  // namespace
}  // namespace velmora::app
