// Every panel and popup of the menu and the stunt scene at 16:9, 4:3 and 21:9, opened as a player opens them, each
// checked as a person would read it (layout_check.h). A view is a short script from a fresh menu,
// so the level's panels join by adding rows to a table.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/script.h"
#include "engine/core/log.h"
#include "layout_check.h"

namespace velmora::app {
namespace {

namespace fs = std::filesystem;
using testing::layoutFaults;
using testing::ScreenSizer;

struct View {
  const char* name;
  const char* script;  // from the menu just loaded, on a store of a player a few levels in
};

constexpr const char* kMenuStart = R"(prefs set FirstTime 1
prefs set firsttimepolicy 1
prefs set policyshow 1
prefs set rated 1
prefs set UnlockedLevels 3
prefs set TotalPoints 100
scene MainMenu
advance 3
)";

const View kMenuViews[] = {
    {"main menu", ""},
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
    {"car notice", "prefs set UnlockedLevels 8\nscene MainMenu\nadvance 3\npress PlayButton\npress StuntModeButton\n"
                   "press LevelStunt8\nadvance 1"},
    {"garage", "press MainMenuCarButton\nadvance 1"},
    {"not enough coins", "press MainMenuCarButton\npress ChangeCar5\npress BuyBTN\nadvance 1"},
    {"car bought", "prefs set TotalPoints 90000\nscene MainMenu\nadvance 3\npress MainMenuCarButton\n"
                   "press ChangeCar5\npress BuyBTN\nadvance 1"},
    {"exit", "platform android\nkey back\nadvance 1"},
    {"first-run notice", "prefs clear\nprefs set FirstTime 1\nprefs set policyshow 1\nscene MainMenu\nadvance 3"},
    {"no internet", "network off\npress PlayButton\npress OnlineDerbyButton\nadvance 1"},
    {"a full purse", "prefs set TotalPoints 2147483647\nscene MainMenu\nadvance 3"},
};

// The stunt scene's panels and popups, each reached as a player reaches it.
#define STUNT_RUN(level, car)                                                                          \
  "ads first interstitial nofill\nads second interstitial nofill\nads third interstitial nofill\n"    \
  "prefs set tutoshow 1\nmode stunts\nprefs set CurrentLevel " #level "\nprefs set SelectedVehicle " #car \
  "\nscene Game\nadvance 1\n"
#define PLAYING "press btnGotit\npress SkipBtn\nadvance 1\n"
#define FIVE_FALLS "place Player at tag:collider\nframes 3\nplace Player at tag:collider\nframes 3\n" \
                   "place Player at tag:collider\nframes 3\nplace Player at tag:collider\nframes 3\n"  \
                   "place Player at tag:collider\nframes 3\n"

const View kStuntViews[] = {
    {"intro with the hint", STUNT_RUN(4, 6) "expect active StartingMessage"},
    {"driving", STUNT_RUN(4, 6) PLAYING "expect active Controls"},
    {"pause", STUNT_RUN(4, 6) PLAYING "press PauseButton\nadvance 1\nexpect active PausePanel"},
    {"complete", STUNT_RUN(4, 6) PLAYING "place Player at tag:finish\nadvance 4\nexpect active MissionCompletePanel"},
    {"complete, reward taken", STUNT_RUN(4, 6) PLAYING "place Player at tag:finish\nadvance 4\npress CollectReward\nadvance 1\nexpect active buttonBot2"},
    {"complete, countdown over", STUNT_RUN(4, 6) PLAYING "place Player at tag:finish\nadvance 12\nexpect active btnCancel@MissionCompletePanel"},
    {"time up", STUNT_RUN(4, 6) PLAYING "advance 170\nexpect active timeFinishedPanel"},
    {"failed", STUNT_RUN(4, 6) PLAYING "advance 170\ntimescale 1\nadvance 6\npress LevelFail@timeFinishedPanel\nadvance 1\nexpect active MissionFailPanel"},
    {"out of lives", STUNT_RUN(4, 6) PLAYING FIVE_FALLS "place Player at tag:collider\nframes 3\nexpect active popLives"},
    {"life offer", STUNT_RUN(4, 6) PLAYING FIVE_FALLS "press ResetCar\nframes 3\nexpect active popLiveButton"},
    {"mode unlocked", "prefs set modelocks 0\n" STUNT_RUN(6, 6) PLAYING "place Player at tag:finish\nadvance 4\nexpect active modeDialogue"},
    {"old car", STUNT_RUN(9, 1) PLAYING "place Player at tag:collider\nframes 3\nexpect active oldCarShowDialogue"},
    {"car notice", STUNT_RUN(7, 1) PLAYING "place Player at tag:finish\nadvance 4\npress CollectReward\npress NextBTN\nadvance 1\n"
                   "expect active popNotiUnlockCar"},
    {"rate", "prefs set rated 0\nprefs set KeyEpRateStar 0\nprefs set RandomStartGame 1\n" STUNT_RUN(3, 6) PLAYING
             "place Player at tag:finish\nadvance 4\npress CollectReward\npress NextBTN\nadvance 1\nexpect active popRate"},
};

struct Screen {
  const char* name;
  glm::vec2 pixels;
};
const Screen kScreens[] = {{"16:9", {1280, 720}}, {"4:3", {1024, 768}}, {"21:9", {2560, 1080}}};

class MenuLayout : public ::testing::TestWithParam<Screen> {
 protected:
  void SetUp() override {
    engine::core::setConsoleLogging(false);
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
  std::string open(const View& view, const Screen& screen, std::vector<std::string>& faults) {
    fs::remove_all(options.dataDir);
    ScriptRunner runner;
    std::ostringstream out, err;
    if (!runner.load(std::string(kMenuStart) + view.script, err)) return err.str();
    Session session(options);
    ScreenSizer sizer(session.app().world(), screen.pixels);
    session.app().world().addSystem(&sizer);
    sizer.apply();
    const bool ran = runner.run(session, out, err);
    if (ran) {
      session.frames(1);
      faults = layoutFaults(session.app().world(), screen.pixels, font);
    }
    session.app().world().removeSystem(&sizer);
    return ran ? "" : err.str();
  }

  fs::path dir;
  AppOptions options;
  engine::ui::FontMetrics font{engine::ui::defaultFontFile(VELMORA_ASSETS_DIR)};
};

TEST_P(MenuLayout, EveryPanelAndPopupReads) {
  ASSERT_TRUE(font.ok());
  const Screen& screen = GetParam();
  for (const View& view : kMenuViews) {
    SCOPED_TRACE(std::string(view.name) + " at " + screen.name);
    std::vector<std::string> faults;
    const std::string failed = open(view, screen, faults);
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

INSTANTIATE_TEST_SUITE_P(Screens, MenuLayout, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name == std::string("16:9") ? "Wide16x9"
                                                                   : info.param.name == std::string("4:3") ? "Square4x3"
                                                                                                          : "Ultrawide21x9"); });

}  // namespace
}  // namespace velmora::app
