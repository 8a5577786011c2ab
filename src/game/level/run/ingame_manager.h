#pragma once
// The stunt level run of the scene "Game": the level-run skeleton with the stunt mode's steps
// (intro view, unlimited time on the first levels, old-car slowdown and warning, mode unlocks,
// car gates, the finish camera that keeps the car in view).
#include <string>
#include <vector>

#include "game/level/run/level_data_script.h"
#include "game/level/run/level_run_manager.h"

namespace velmora::game::level {

class IngameManager : public LevelRunManager {
  VELMORA_COMPONENT(IngameManager)

 public:
  std::vector<core::Ref<LevelDataScript>> LevlesScript;  // by level number; entry 0 is never played
  std::vector<core::Ref<core::GameObject>> tutoObjects;  // tutorial hints, shown while "tutoshow" is 0
  core::Ref<core::GameObject> modeDialogue;
  core::Ref<engine::ui::Text> textUnlockMode;
  core::Ref<core::GameObject> ownAd;
  core::Ref<core::GameObject> oldCarShowDialogue;
  core::Ref<engine::ui::Text> oldcarText;
  core::Ref<core::GameObject> cameraObject;  // the camera, for its far clip

  VELMORA_FIELDS(currentLevel, timer, minutes, seconds, useTimer, GameFinished, points, useSteeringWheel,
                 Rotateskybox, skyboxRotationSpeed, camAngle, Player, LevlesScript, MissionCompletePanel,
                 MissionFailPanel, timeFinishedPanel, NextBTN, SkipButton, loadingScreen, buttonBot1, buttonBot2,
                 modeDialogue, ownAd, oldCarShowDialogue)

  static inline core::Ref<IngameManager> instance;

  static constexpr const char* kDerbyUnlockedText = "NEW MODE DERBY UNLOCKED!";
  static constexpr const char* kRacingUnlockedText = "NEW MODE RACING UNLOCKED!";
  static constexpr const char* kOldCarMightyText =
      "THIS CAR IS TOO OLD TO PERFORM NEW STUNTS!\nBUY NEW MIGHTY CAR FROM MAIN MENU";
  static constexpr const char* kOldCarBeastText =
      "THIS CAR IS TOO OLD TO PERFORM NEW STUNTS!\nBUY NEW BEAST CAR FROM MAIN MENU";

  void checkForold();      // the old-car warning, at every respawn that moves the car
  void LookAtTarget();     // once won, the camera keeps the car in view
  void ownadCloseClick();
  void ownadClick();
  void ShowEnviornment();  // the intro view

  state::Mode lifeMode() const override { return state::Mode::Stunts; }

 protected:
  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void lateUpdate() override;

  void beforeTimeScaleReset() override;
  void activateLevelData() override;
  void afterSpawn() override;
  void showIntro() override { ShowEnviornment(); }
  void endOfStartup() override;
  bool timerHeld() override;
  void respawnPlayer() override;
  void afterSkip() override;
  void hideIntroCamera() override;
  void moveCameraToFinish() override;
  void unlockModes() override;
  bool writesFailFlag() const override { return currentLevel > 1; }
  void showFailPanelOnGiveUp() override;
  void afterResume() override;
  int rewardBase() const override { return currentLevel < 4 ? 250 : 500; }
  std::string_view unlockedLevelsKey() const override;
  int levelEntryCount() const override { return static_cast<int>(LevlesScript.size()); }
  bool carGateStops() override;

 private:
  LevelDataScript* playedLevel() const;
  std::size_t oldCarSubscription_ = 0;
};

}  // namespace velmora::game::level
