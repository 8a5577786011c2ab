/*
 * Steps two countdown panels along a headless clock and reads back the number and cancel button a
 * player would see. The panel helper hangs a panel and its parts on the fixture's canvas; a
 * countdown test then runs a frame, calls CallStart and checks the display close to the ticks.
 * TimeFinished has to count while the time scale is 0, MissionComplete has to stop with it, and a
 * second CallStart must replace the count already running. The last test follows MissionComplete's
 * static instance as panels come and go.
 */
#include "game/level/panels/mission_complete.h"
#include "game/level/panels/time_finished.h"
#include "level_play_fixture.h"

namespace velmora::game::level::testing {
namespace {

class PanelsTest : public LevelPlayWorld {
 protected:
  // A panel with a number text and a cancel button, as both countdown panels have.
  template <typename T>
  T& panel(const std::string& name) {
    core::World::BuildScope scope(*world);
    core::GameObject& p = widget(name);
    T& countdown = p.addComponent<T>();
    // The text begins as 9, which no check expects, so a 5 on screen has to come from CallStart.
    countdown.txtCountDown = &widget(name + "Number", {}, &p).addComponent<ui::Text>("9", 30);
    countdown.btnCancel = &widget(name + "Cancel", {}, &p);
    return countdown;
  }
  static std::string shown(const core::Ref<ui::Text>& t) { return t->text; }
};

TEST_F(PanelsTest, TimeOutCountdownRunsOnRealTimeWhileTheGameIsFrozen) {
  TimeFinished& countdown = panel<TimeFinished>("timeFinishedPanel");
  frames(1);
  world->setTimeScale(0.0f);
  countdown.CallStart();
  // Times count from CallStart and, after the first row, sit 0.1 s from a whole second: 5 still
  // shows at 0.9 s, 4 at 1.1 s. The loop steps by the difference, so the third row runs just 0.2
  // s.
  const struct {
    double atSeconds;
    const char* text;
    bool cancelShown;
  } cases[] = {{0.0, "5", false}, {0.9, "5", false}, {1.1, "4", false},
               {3.1, "2", false}, {4.9, "1", false}, {5.1, "0", true}};
  double now = 0.0;
  for (const auto& c : cases) {
    seconds(c.atSeconds - now);
    now = c.atSeconds;
    EXPECT_EQ(shown(countdown.txtCountDown), c.text) << c.atSeconds;
    EXPECT_EQ(countdown.btnCancel->activeSelf(), c.cancelShown) << c.atSeconds;
  }
  EXPECT_EQ(world->time().time, 0.02) << "game time stood still (one frame before the freeze)";
}

TEST_F(PanelsTest, TimeOutCountdownRestartsFromTheTopAtTheNextTimeOut) {
  TimeFinished& countdown = panel<TimeFinished>("timeFinishedPanel");
  frames(1);
  countdown.CallStart();
  seconds(2.0);
  EXPECT_EQ(countdown.currentTime, 3);
  countdown.CallStart();
  EXPECT_EQ(shown(countdown.txtCountDown), "5");
  EXPECT_FALSE(countdown.btnCancel->activeSelf());
  // Counted from the restart, 4.9 s holds four ticks, 5 down to 1; a surviving first run would
  // have taken the number lower.
  seconds(4.9);
  EXPECT_EQ(countdown.currentTime, 1) << "the first run no longer counts";
  seconds(0.2);
  EXPECT_TRUE(countdown.btnCancel->activeSelf());
}

TEST_F(PanelsTest, CompleteCountdownPulsesOnGameTimeAndStandsStillInAPause) {
  MissionComplete& countdown = panel<MissionComplete>("MissionCompletePanel");
  {
    core::World::BuildScope scope(*world);
    countdown.imageTime = &widget("imageTime", {}, &countdown.gameObject());
    countdown.imageHand = &widget("imageHand", {}, &countdown.gameObject());
  }
  frames(1);
  countdown.CallStart();
  core::Transform& number = countdown.txtCountDown->gameObject().transform();
  EXPECT_EQ(shown(countdown.txtCountDown), "5");
  seconds(0.5);
  EXPECT_NEAR(number.localScale().x, 0.5f, 0.03f) << "half size after half a second";
  EXPECT_FLOAT_EQ(number.localScale().z, 1.0f);
  seconds(0.6);
  EXPECT_EQ(shown(countdown.txtCountDown), "4");
  world->setTimeScale(0.0f);
  seconds(3.0);
  EXPECT_EQ(shown(countdown.txtCountDown), "4") << "paused";
  world->setTimeScale(1.0f);
  countdown.EndCountDown();
  EXPECT_FALSE(countdown.imageTime->activeSelf()) << "the badge goes at once";
  EXPECT_TRUE(countdown.imageHand->activeSelf()) << "the hand stays until the end";
  // The pause added nothing: 1.1 s plus 3.2 s is 4.3 s of game time, four ticks from 5 to 1.
  // EndCountDown hides the badge, but the count goes on.
  seconds(3.2);
  EXPECT_EQ(shown(countdown.txtCountDown), "1");
  EXPECT_FALSE(countdown.btnCancel->activeSelf());
  seconds(1.0);
  EXPECT_EQ(shown(countdown.txtCountDown), "0");
  EXPECT_FALSE(countdown.imageHand->activeSelf());
  EXPECT_TRUE(countdown.btnCancel->activeSelf());
  EXPECT_FLOAT_EQ(number.localScale().x, 1.0f);
}

TEST_F(PanelsTest, CompleteCountdownRestartDropsTheEarlierPulseChain) {
  MissionComplete& countdown = panel<MissionComplete>("MissionCompletePanel");
  frames(1);
  countdown.CallStart();
  // Stops between two ticks, so those of the old chain would fall 0.7 s, 1.7 s and so on after the
  // restart and push the number too low.
  seconds(2.3);
  countdown.CallStart();
  seconds(4.9);
  EXPECT_EQ(countdown.currentTime, 1);
  EXPECT_FALSE(countdown.btnCancel->activeSelf());
  seconds(0.2);
  EXPECT_EQ(countdown.currentTime, 0);
  seconds(2.0);
  EXPECT_EQ(countdown.currentTime, 0) << "no second chain keeps counting below 0";
}

TEST_F(PanelsTest, FirstCompletePanelIsTheInstanceUntilItsSceneGoes) {
  MissionComplete& first = panel<MissionComplete>("MissionCompletePanel");
  MissionComplete& second = panel<MissionComplete>("MissionCompletePanel2");
  frames(1);
  EXPECT_EQ(MissionComplete::instance.get(), &first);
  // The second panel is still alive when the first goes, yet it does not take over; the place
  // stays empty until a new panel starts.
  world->destroy(first.gameObject());
  frames(1);
  EXPECT_FALSE(MissionComplete::instance) << "a removed panel reads empty";
  MissionComplete& third = panel<MissionComplete>("MissionCompletePanel3");
  frames(1);
  EXPECT_EQ(MissionComplete::instance.get(), &third);
  (void)second;
}

}  // namespace
}  // namespace velmora::game::level::testing
