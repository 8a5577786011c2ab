// The stunt level run on a small scene built by the stunt scene's own builders: a flat ground,
// the played level's record with a spawn, the next level's car gate, a small car, the manager
// with the shared and the stunt's screens, and the HUD.
#include <optional>

#include <gtest/gtest.h>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/chase_camera.h"
#include "engine/vehicle/control_settings.h"
#include "game/scenes/stunt_ui.h"
#include "game/state/prefs.h"
#include "game/stunt/ingame_manager.h"
#include "game/stunt/player_script.h"
#include "run_fixture/run_fixture.h"

namespace velmora::game::level {
namespace {

using state::Prefs;
namespace vehicle = engine::vehicle;
namespace ui = engine::ui;
namespace core = engine::core;

// Round figures that divide simply in the slowdown test: 150 km/h and 6000 rpm become 60 and 2400
// when divided by 2.5, and 50 and 2000 when divided by 3.
constexpr float kCarTopSpeedKmh = 150.0f;
constexpr float kCarMaxRpm = 6000.0f;
// Level 15 is the last one, so finishing it offers no next level and unlocks none.
constexpr int kLevels = 15;

// The gates of the shipped level files: levels 8 and 9 want a better car.
std::optional<CarGate> shippedGate(int level) {
  // The list names the cars that let the player in: owning car 2 opens level 8 but not level 9,
  // while car 5 opens both.
  if (level == 8) return CarGate{{2, 3, 4, 5, 6}, 2};
  if (level == 9) return CarGate{{3, 4, 5, 6}, 3};
  return std::nullopt;
}

// Saved prefs carry over from one startLevel call to the next within a test, and the tables rely
// on this when they set keys before building. manager follows the latest run, so topSpeed and
// maxRpm read that run's car.
class LevelRunTest : public testing::RunWorld {
 protected:
  // Builds the scene for this level and car; the first frames start it.
  IngameManager& startLevel(int level, int car = 3, state::Mode mode = state::Mode::Stunts) {
    // The first-play tutorial pauses the run on its captions; these runs come after it.
    Prefs::SetInt("tutoshow", 1);
    vehicle::CarDefinition def;
    def.topSpeedKmh = kCarTopSpeedKmh;
    def.maxEngineRpm = kCarMaxRpm;
    // The levels callback captures the level argument by reference, so it must have run by the
    // time startLevel returns.
    auto& m = buildRun<IngameManager>({.mode = mode,
                                       .level = level,
                                       .car = car,
                                       .levelCount = kLevels,
                                       .levels =
                                           [&](IngameManager& run) {
                                             auto& played = addLevel<LevelDataScript>(run, level);
                                             core::GameObject& root = played.gameObject();
                                             played.spawnPoint = &point("spawnPoint", root, {0, 1.0f, 0});
                                             played.CameraPosition = &point("CameraPosition", root);
                                             played.finishCameraTargetPosition =
                                                 &point("finishCameraTargetPosition", root);
                                             played.checkpoints = &point("checkpoints", root);
                                             // One checkpoint, at the spawn's own position, gives
                                             // the car a place to respawn.
                                             point("Checkpoint0", *played.checkpoints, {0, 1.0f, 0});
                                             // Just above the point where the display turns red,
                                             // so a run of 1.5 s sees both colours.
                                             played.LevelTimer = 16.0f;
                                             // Empty for each level other than 8 and 9.
                                             played.gate = shippedGate(level);
                                             // Moving on is checked against the next level's gate, as the scene reads
                                             // it.
                                             if (auto gate = shippedGate(level + 1))
                                               addLevel<LevelDataScript>(run, level + 1).gate = gate;
                                           },
                                       .cars = std::vector<core::Template>(4, testing::smallCar(def)),
                                       .playerParts = [](core::GameObject& root) { root.addComponent<PlayerScript>(); },
                                       .modeUi = [this](IngameManager& run, const scenes::LevelRunUi& ui,
                                                        UIGamePlay&) { scenes::buildStuntUi(*world, ui, run); }});
    manager = &m;
    return m;
  }
  // Reads the car through the manager's Player, so call it after the first frames of a run.
  float topSpeed() { return manager->Player->getComponent<vehicle::CarController>()->topSpeedKmh(); }
  float maxRpm() { return manager->Player->getComponent<vehicle::CarController>()->maxEngineRpm(); }

  IngameManager* manager = nullptr;
};

TEST_F(LevelRunTest, IntroThenSkipStartsTheTimer) {
  IngameManager& m = startLevel(5);
  frames(2);
  EXPECT_TRUE(m.SkipButton->activeSelf());
  EXPECT_FALSE(m.useTimer);
  EXPECT_FALSE(m.chaseCamera->enabled()) << "the intro view has the chase camera off";
  // The intro leaves the timer at its full 16 s; counting starts with SkipBtn.
  EXPECT_EQ(m.timer, 16.0f);
  m.SkipBtn();
  EXPECT_TRUE(m.useTimer);
  EXPECT_FALSE(m.SkipButton->activeSelf());
  EXPECT_TRUE(m.chaseCamera->enabled());
}

TEST_F(LevelRunTest, TimerTurnsRedAt14AndTimesOutAtZero) {
  IngameManager& m = startLevel(5);
  frames(2);
  m.SkipBtn();
  ui::Text& t = *m.TimeShow;
  // 16 s less 0.5 s is 15.5 s, shown as 00:15 because part seconds are dropped. One second later
  // 14.5 s reads 00:14, in red.
  run(0.5f);
  EXPECT_EQ(t.text, "00:15");
  EXPECT_EQ(t.color, glm::vec4(0, 1, 0, 1)) << "above 15 s the display is green";
  run(1.0f);
  EXPECT_EQ(t.text, "00:14");
  EXPECT_EQ(t.color, glm::vec4(1, 0, 0, 1));
  // With 14.5 s left, zero is crossed about half a second before this run ends. The game then
  // freezes and the timer keeps the value it reached, which can lie slightly below 0 although the
  // display reads 00:00.
  run(15.0f);
  EXPECT_EQ(t.text, "00:00");
  EXPECT_TRUE(m.timeFinishedPanel->activeSelf());
  EXPECT_EQ(world->timeScale(), 0.0f);
  EXPECT_FALSE(m.useTimer);
  const float crossed = m.timer;
  EXPECT_LE(crossed, 0.0f);
  m.ExtraTimeSuccess();
  EXPECT_FLOAT_EQ(m.timer, crossed + 60.0f) << "the extra minute adds to the value that crossed 0";
  EXPECT_EQ(world->timeScale(), 1.0f);
  EXPECT_FALSE(m.timeFinishedPanel->activeSelf());
}

TEST_F(LevelRunTest, FirstThreeLevelsRunUnlimited) {
  IngameManager& m = startLevel(3);
  frames(2);
  m.SkipBtn();
  // Nearly twice the 16 s in the level's record, yet the timer is not touched and no time-out
  // comes.
  run(30.0f);
  EXPECT_EQ(m.TimeShow->text, "UNLIMITED");
  EXPECT_EQ(m.timer, 16.0f);
  EXPECT_FALSE(m.timeFinishedPanel->activeSelf());
}

// Giving up at the time-out shows the fail panel; the saved marker for the next ad call is left
// by a failed level, except the first.
TEST_F(LevelRunTest, AFailedFirstLevelLeavesNoMarker) {
  struct Case {
    int level;
    bool marked;
  };
  // Level 1 has to go first. The loop does not remove the saved key between rows, so after level 2
  // it would be found whatever level 1 did.
  for (const Case c : {Case{1, false}, Case{2, true}, Case{5, true}}) {
    SCOPED_TRACE(c.level);
    IngameManager& m = startLevel(c.level);
    frames(2);
    m.SkipBtn();
    m.GiveUpOnTimeOut();
    EXPECT_TRUE(m.MissionFailPanel->activeSelf());
    EXPECT_EQ(Prefs::HasKey("LvlFailedAdCallDB"), c.marked);
  }
}

TEST_F(LevelRunTest, OlderCarsAreSlowedOnLaterLevels) {
  struct Case {
    int level, car;
    float speed, rpm;
  };
  // The first rows come in pairs around the level where a car falls behind: car 0 keeps its 150
  // km/h on level 3 and has 60 on level 4, car 1 goes from 150 on level 5 to 50 on level 6. Car 2
  // gets fixed limits on level 8, 100 km/h and 3200 rpm, where the others get a share of their
  // own. Car 3 is still at full speed on level 12.
  const Case cases[] = {
      {3, 0, kCarTopSpeedKmh, kCarMaxRpm},  {4, 0, kCarTopSpeedKmh / 2.5f, kCarMaxRpm / 2.5f},
      {5, 1, kCarTopSpeedKmh, kCarMaxRpm},  {6, 1, kCarTopSpeedKmh / 3.0f, kCarMaxRpm / 3.0f},
      {7, 2, kCarTopSpeedKmh, kCarMaxRpm},  {8, 2, 100.0f, 3200.0f},
      {12, 3, kCarTopSpeedKmh, kCarMaxRpm},
  };
  for (const Case& c : cases) {
    startLevel(c.level, c.car);
    frames(2);
    EXPECT_NEAR(topSpeed(), c.speed, 0.01f) << "level " << c.level << " car " << c.car;
    EXPECT_NEAR(maxRpm(), c.rpm, 0.01f) << "level " << c.level << " car " << c.car;
  }
}

TEST_F(LevelRunTest, CompletionUnlocksModesRewardsAndNeverLowersTheLevelKey) {
  struct Case {
    int level, locksBefore, unlockedBefore;
    int locksAfter;
    const char* message;  // "" when no mode is announced
    int unlockedAfter, reward;
    bool nextShown;
  };
  // One completion opens at most one mode, and in order: level 12 with modelocks at 0 announces
  // Derby, and Racing follows only when it is already 1. UnlockedLevels becomes the level after
  // the finished one, but does not go down or past 15: finishing level 4 leaves a stored 9 alone.
  // Level 2 pays 250, the later levels in the table 500.
  const Case cases[] = {
      {2, 0, 0, 0, "", 3, 250, true},
      {6, 0, 6, 1, "NEW MODE DERBY UNLOCKED!", 7, 500, true},
      {6, 1, 7, 1, "", 7, 500, true},
      {12, 0, 12, 1, "NEW MODE DERBY UNLOCKED!", 13, 500, true},
      {12, 1, 13, 2, "NEW MODE RACING UNLOCKED!", 13, 500, true},
      {4, 2, 9, 2, "", 9, 500, true},
      {15, 2, 15, 2, "", 15, 500, false},
  };
  for (const Case& c : cases) {
    // Both keys are written before the run is built, so it starts from this row's progress and not
    // from what the row before left.
    Prefs::SetInt("modelocks", c.locksBefore);
    Prefs::SetInt("UnlockedLevels", c.unlockedBefore);
    IngameManager& m = startLevel(c.level);
    frames(2);
    m.SkipBtn();
    m.LevelFinished();
    EXPECT_TRUE(m.GameFinished);
    // The two runs, 2.9 s and then 0.2 s, put one check on each side of the 3 s wait.
    run(2.9f);
    EXPECT_FALSE(m.MissionCompletePanel->activeSelf()) << "the panel waits 3 s";
    run(0.2f);
    ASSERT_TRUE(m.MissionCompletePanel->activeSelf()) << c.level;
    EXPECT_EQ(Prefs::GetInt("modelocks"), c.locksAfter) << c.level;
    EXPECT_EQ(m.modeDialogue->activeSelf(), std::string(c.message).size() > 0) << c.level;
    if (*c.message) {
      EXPECT_EQ(m.textUnlockMode->text, c.message);
    }
    EXPECT_EQ(Prefs::GetInt("UnlockedLevels"), c.unlockedAfter) << c.level;
    EXPECT_EQ(m.points, c.reward) << c.level;
    EXPECT_EQ(m.NextBTN->activeSelf(), c.nextShown) << c.level;
    // The text shows three times the reward, 750 after level 2 and 1500 after the others, while
    // points still holds the single reward.
    EXPECT_EQ(m.txtPointsX3->text, std::to_string(3 * c.reward));
    EXPECT_EQ(Prefs::GetInt("LvlCompleteAdCallDB"), 1);
  }
}

TEST_F(LevelRunTest, RewardTakenOnceAndNextLevelWritesTheLevel) {
  Prefs::SetInt("TotalPoints", 100);
  IngameManager& m = startLevel(5);
  frames(2);
  m.LevelFinished();
  // Past the 3 s wait, so the panel is up before the reward is collected: 100 saved points plus
  // 500 make 600.
  run(3.1f);
  m.CollectReward();
  EXPECT_EQ(Prefs::GetInt("TotalPoints"), 600);
  EXPECT_FALSE(m.buttonBot1->activeSelf()) << "the reward row is gone: the video can no longer add to it";
  EXPECT_TRUE(m.buttonBot2->activeSelf());
  // Level 6 has no gate, so the move does not depend on which cars are owned.
  m.NextLevel();
  EXPECT_EQ(Prefs::GetInt("CurrentLevel"), 6);
  EXPECT_TRUE(m.loadingScreen->activeSelf()) << "the same scene loads behind the loading screen";
}

TEST_F(LevelRunTest, CarGatesBeforeLevelsEightAndNine) {
  struct Case {
    int level;
    int ownedCar;  // -1: only cars 0 and 1
    bool passes;
  };
  // The level in a row is the one being left, and the gate asked about is the next one's. From 7
  // car 2 is enough, from 8 it is not, and from 9 nothing is needed because level 10 has no gate.
  const Case cases[] = {{7, -1, false}, {7, 2, true}, {8, 2, false}, {8, 5, true}, {7, 5, true}, {9, -1, true}};
  for (const Case& c : cases) {
    // A car saved as owned by an earlier row would open the gate for a later one, so the car keys
    // are cleared first.
    for (int car = 0; car < 18; ++car) Prefs::SetInt("car" + std::to_string(car), 0);
    if (c.ownedCar >= 0) Prefs::SetInt("car" + std::to_string(c.ownedCar), 1);
    IngameManager& m = startLevel(c.level);
    frames(2);
    m.NextLevel();
    // A refused move leaves CurrentLevel at the level being played.
    EXPECT_EQ(Prefs::GetInt("CurrentLevel"), c.passes ? c.level + 1 : c.level) << c.level << " " << c.ownedCar;
  }
}

TEST_F(LevelRunTest, OldCarWarningAtRespawn) {
  struct Case {
    int level, car;
    const char* text;
  };
  // The warning depends on level and car together: car 1 draws one text on level 8, car 2 another
  // on level 9, and the next car up draws none on either. Level 7 stays quiet even for car 0. A
  // null text means that no dialogue may show.
  const Case cases[] = {{7, 0, nullptr},
                        {8, 1, IngameManager::kOldCarMightyText},
                        {8, 2, nullptr},
                        {9, 2, IngameManager::kOldCarBeastText},
                        {9, 3, nullptr}};
  for (const Case& c : cases) {
    IngameManager& m = startLevel(c.level, c.car);
    frames(2);
    m.SkipBtn();
    // The dialogue is checked straight after the reset with no frame in between, so it has to open
    // within this call.
    m.ResetCar();
    EXPECT_EQ(m.oldCarShowDialogue->activeSelf(), c.text != nullptr) << c.level << " " << c.car;
    if (c.text) {
      EXPECT_EQ(m.oldcarText->text, c.text);
    }
  }
}

TEST_F(LevelRunTest, SettingsOutsideTheirValuesAndThePausePanel) {
  // 7 is a value the game does not know for either key. The run must still start, with the button
  // controls selected and the music at full volume.
  Prefs::SetInt("Controls", 7);
  Prefs::SetInt("SoundControl", 7);
  IngameManager& m = startLevel(5);
  frames(2);
  EXPECT_FALSE(m.useSteeringWheel) << "an unknown scheme means the buttons";
  EXPECT_EQ(m.ButtonsControlIMG->color, m.colorSelect);
  EXPECT_EQ(m.TiltControlsIMG->color, m.colorUnSelect);
  EXPECT_FLOAT_EQ(m.BackGroundMusic->volume(), 1.0f) << "an unknown sound value leaves the volumes alone";

  // A known sound value is stored before the pause, since the volumes do not follow an unknown one
  // and the half volume after resuming could not be checked.
  Prefs::SetInt("SoundControl", 1);
  m.SkipBtn();
  // The fail panel serves as the pause panel here, and ResumeButton is given the same one.
  m.PauseButton(m.MissionFailPanel.get());
  EXPECT_EQ(world->timeScale(), 0.0f);
  m.SetSteeringControls();
  EXPECT_FALSE(vehicle::controlSettings().steeringWheelControl) << "applies at resume";
  m.ResumeButton(m.MissionFailPanel.get());
  EXPECT_TRUE(m.useSteeringWheel);
  EXPECT_TRUE(vehicle::controlSettings().steeringWheelControl);
  EXPECT_FLOAT_EQ(m.BackGroundMusic->volume(), 0.5f) << "the music returns at half volume";
  // Stores 0 at the end, so that neither the 7 from the start nor the steering choice stays behind
  // under this key.
  Prefs::SetInt("Controls", 0);
}

TEST_F(LevelRunTest, FirstCameraChangeGivesTheFarView) {
  IngameManager& m = startLevel(5);
  frames(2);
  m.camAngleChange();
  EXPECT_EQ(m.chaseCamera->distance, 8.0f);
  EXPECT_EQ(m.chaseCamera->height, 4.0f);
  // The second change goes to a near, low view, 2.16 back and 1.8 up against the 8 and 4 of the
  // first.
  m.camAngleChange();
  EXPECT_FLOAT_EQ(m.chaseCamera->distance, 2.16f);
  EXPECT_FLOAT_EQ(m.chaseCamera->height, 1.8f);
}

}  // namespace
}  // namespace velmora::game::level
