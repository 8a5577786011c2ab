// The skeleton's step order, pinned by a probe mode: a run on the skeleton whose operations record
// each call with the time scale it found. A race or derby manager plugs in the same way: derive,
// override the operations it plays differently, and this order stays for everything else.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/level/run/level_run_with_lives.h"
#include "game/state/prefs.h"
#include "run_fixture/run_fixture.h"

namespace velmora::game::level {
namespace {

using state::Prefs;
namespace core = engine::core;

// Adds nothing to LevelRecord, so the probe's levels hold just the shared record's settings.
class ProbeRecord : public LevelRecord {
  VELMORA_COMPONENT(ProbeRecord)
};

// Each public override writes its entry before it calls the base operation, so an operation
// started from inside another is listed after its caller: SkipBtn followed by ShowObjects means
// that SkipBtn ran ShowObjects.
class ProbeRun : public LevelRunWithLives {
  VELMORA_COMPONENT(ProbeRun)
 public:
  std::vector<std::string> calls;

  void setEnviornment() override {
    record("setEnviornment", [this] { LevelRunWithLives::setEnviornment(); });
  }
  void SpawnPlayerVehicle() override {
    record("SpawnPlayerVehicle", [this] { LevelRunWithLives::SpawnPlayerVehicle(); });
  }
  void HideObjects() override {
    record("HideObjects", [this] { LevelRunWithLives::HideObjects(); });
  }
  void ShowObjects() override {
    record("ShowObjects", [this] { LevelRunWithLives::ShowObjects(); });
  }
  void CheckSound() override {
    record("CheckSound", [this] { LevelRunWithLives::CheckSound(); });
  }
  void PauseButton(core::GameObject* p) override {
    record("PauseButton", [this, p] { LevelRunWithLives::PauseButton(p); });
  }
  void ResumeButton(core::GameObject* p) override {
    record("ResumeButton", [this, p] { LevelRunWithLives::ResumeButton(p); });
  }
  void TimeFinished() override {
    record("TimeFinished", [this] { LevelRunWithLives::TimeFinished(); });
  }
  void SkipBtn() override {
    record("SkipBtn", [this] { LevelRunWithLives::SkipBtn(); });
  }
  void LevelFinished() override {
    record("LevelFinished", [this] { LevelRunWithLives::LevelFinished(); });
  }
  void ShowLevelComplete() override {
    record("ShowLevelComplete", [this] { LevelRunWithLives::ShowLevelComplete(); });
  }
  void CalculatePoints() override {
    record("CalculatePoints", [this] { LevelRunWithLives::CalculatePoints(); });
  }
  void LevelFail() override {
    record("LevelFail", [this] { LevelRunWithLives::LevelFail(); });
  }
  void LifeLost() override {
    record("LifeLost", [this] { LevelRunWithLives::LifeLost(); });
  }
  void LevelFailLives() override {
    record("LevelFailLives", [this] { LevelRunWithLives::LevelFailLives(); });
  }

 protected:
  // The base is not called here, so no car is put back during a probe run, and the entry carries
  // no time scale.
  void respawnCar() override { calls.push_back("respawnCar"); }

 private:
  // "Name@scale": the call and the time scale when it began, so freezes show in their place.
  template <typename Fn>
  void record(const char* name, Fn base) {
    // The entry must be written before base() runs, because the operation may change the time
    // scale itself: PauseButton is listed with 1 although it ends at 0. The cast drops fractions,
    // so a scale of 0.5 would also read as 0.
    calls.push_back(std::string(name) + "@" + std::to_string(static_cast<int>(world().timeScale())));
    base();
  }
};

class ProbeRunTest : public testing::RunWorld {
 protected:
  // Two levels of a second each, one car, the shared screens and nothing of a mode's own.
  ProbeRun& startRun() {
    return buildRun<ProbeRun>({.level = 1,
                               .levelCount = 2,
                               .levels =
                                   [this](ProbeRun& run) {
                                     // Levels are numbered from 1. The one-second limit lets the
                                     // time-out test run the clock out within its 60 frames.
                                     for (int n = 1; n <= 2; ++n) addLevel<ProbeRecord>(run, n).LevelTimer = 1.0f;
                                   },
                               .cars = {testing::smallCar()},
                               .playerParts = {},
                               .modeUi = {}});
  }
  // Leaves the list empty, so each check sees just the calls made since the one before.
  std::vector<std::string> takeCalls(ProbeRun& m) { return std::exchange(m.calls, {}); }
};

using Calls = std::vector<std::string>;

TEST_F(ProbeRunTest, StartUpPauseResumeAndTimeOut) {
  ProbeRun& m = startRun();
  frames(1);
  EXPECT_EQ(takeCalls(m), (Calls{"setEnviornment@1", "SpawnPlayerVehicle@1", "HideObjects@1", "CheckSound@1"}));
  EXPECT_FLOAT_EQ(m.timer, 1.0f) << "the played record's time limit";
  // The list is indexed by level number, and only the level being played is switched on.
  EXPECT_TRUE(m.LevlesScript[1]->gameObject().activeSelf());
  EXPECT_FALSE(m.LevlesScript[2]->gameObject().activeSelf());

  m.SkipBtn();
  EXPECT_EQ(takeCalls(m), (Calls{"SkipBtn@1", "ShowObjects@1"}));
  // The fail panel merely serves as a panel to open; the operation takes whichever object it is
  // handed.
  m.PauseButton(m.MissionFailPanel.get());
  EXPECT_EQ(takeCalls(m), (Calls{"PauseButton@1", "HideObjects@1"}));
  EXPECT_EQ(world->timeScale(), 0.0f) << "the freeze comes last";
  m.ResumeButton(m.MissionFailPanel.get());
  // Time runs again before the objects come back, hence 0 for the first entry and 1 for the
  // second.
  EXPECT_EQ(takeCalls(m), (Calls{"ResumeButton@0", "ShowObjects@1"}));

  frames(60);
  // The objects are hidden while time still runs; the freeze checked next follows that.
  EXPECT_EQ(takeCalls(m), (Calls{"TimeFinished@1", "HideObjects@1"}));
  EXPECT_EQ(world->timeScale(), 0.0f);
  EXPECT_TRUE(m.timeFinishedPanel->activeSelf());
}

TEST_F(ProbeRunTest, CompletionAndFailure) {
  ProbeRun& m = startRun();
  frames(1);
  m.SkipBtn();
  // Throws away the start-up and skip entries so that the next check starts from an empty list.
  takeCalls(m);
  m.LevelFinished();
  EXPECT_EQ(takeCalls(m), (Calls{"LevelFinished@1", "HideObjects@1"}));
  // One frame beyond the delay between finishing and the completion screen, so the screen has
  // opened by the next check.
  frames(core::Time::headlessFrames(LevelRunManager::kFinishToCompleteSeconds) + 1);
  EXPECT_EQ(takeCalls(m), (Calls{"ShowLevelComplete@1", "CalculatePoints@1"}));
  // Winning level 1 stores 2, the number of the next level.
  EXPECT_EQ(Prefs::GetInt("UnlockedLevels"), 2);
  EXPECT_EQ(m.points, 250);
}

TEST_F(ProbeRunTest, FailureOnLives) {
  ProbeRun& m = startRun();
  frames(1);
  m.SkipBtn();
  takeCalls(m);
  m.LifeLost();
  m.LevelFailLives();
  m.LevelFail();
  // LifeLost leaves time stopped, so LevelFailLives begins at 0, and by the time LevelFail begins
  // the scale is 1 again. The objects are hidden once, not once for each call.
  EXPECT_EQ(takeCalls(m), (Calls{"LifeLost@1", "HideObjects@1", "LevelFailLives@0", "LevelFail@1"}));
  // Two failure calls were made, yet the counter stands at 1.
  EXPECT_EQ(Prefs::GetInt("LvlFailedAdCallDB"), 1);
  EXPECT_EQ(m.outcome(), RunOutcome::Lost);
}

// Whatever comes second, a win after a defeat or a defeat after a win, changes nothing: one
// panel opens, and a lost run pays and unlocks nothing.
class FirstOutcomeTest : public ProbeRunTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FirstOutcomeTest, TheFirstDecidedOutcomeStands) {
  const bool winFirst = GetParam();
  ProbeRun& m = startRun();
  frames(1);
  m.SkipBtn();
  if (winFirst) {
    // No frame passes between these calls, so the defeats arrive while the completion screen is
    // still waiting for its delay.
    m.LevelFinished();
    m.GiveUpOnTimeOut();
    m.LevelFailLives();
  } else {
    m.GiveUpOnTimeOut();
    m.LevelFinished();
    // Called directly, without the delay, to show that the lost run refuses the completion screen
    // itself as well.
    m.ShowLevelComplete();
  }
  // The wait matters after a defeat too: a completion that was wrongly scheduled would have opened
  // by now.
  frames(core::Time::headlessFrames(LevelRunManager::kFinishToCompleteSeconds) + 1);
  EXPECT_EQ(m.outcome(), winFirst ? RunOutcome::Won : RunOutcome::Lost);
  EXPECT_EQ(m.MissionCompletePanel->activeSelf(), winFirst);
  EXPECT_EQ(m.MissionFailPanel->activeSelf(), !winFirst);
  EXPECT_EQ(Prefs::GetInt("UnlockedLevels", 0), winFirst ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(WinOrDefeatFirst, FirstOutcomeTest, ::testing::Bool(),
                         [](const auto& caseInfo) { return caseInfo.param ? "WinFirst" : "DefeatFirst"; });

TEST_F(ProbeRunTest, ATrialRunWritesNoMarkersAndUnlocksNothing) {
  ProbeRun& m = startRun();
  // Set before the first frame, so the start-up already runs as a trial.
  m.Trial = true;
  frames(1);
  m.LevelFinished();
  frames(core::Time::headlessFrames(LevelRunManager::kFinishToCompleteSeconds) + 1);
  m.LevelFail();
  // HasKey is stricter than reading a value: a stored zero would fail here as well.
  EXPECT_FALSE(Prefs::HasKey("UnlockedLevels"));
  EXPECT_FALSE(Prefs::HasKey("LvlCompleteAdCallDB"));
  EXPECT_FALSE(Prefs::HasKey("LvlFailedAdCallDB"));
  EXPECT_TRUE(m.MissionCompletePanel->activeSelf()) << "the win itself is shown";
}

}  // namespace
}  // namespace velmora::game::level
