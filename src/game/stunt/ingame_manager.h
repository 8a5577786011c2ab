#pragma once
// The stunt level run of the scene "Game": the level run with lives, and the stunt mode's own
// forms of its operations (intro view, unlimited time on the first levels, old-car slowdown and
// warning, mode unlocks, the car gates of the level files, the finish camera that keeps the car
// in view).
#include <string>
#include <vector>

#include "engine/core/run_statics.h"
#include "game/level/run/level_run_with_lives.h"
#include "game/stunt/level_data_script.h"
#include "game/stunt/stunt_run.h"

namespace velmora::game::level {

class IngameManager : public LevelRunWithLives, public StuntRun {
  VELMORA_COMPONENT(IngameManager)

 public:
  std::vector<core::Ref<core::GameObject>> tutoObjects;  // tutorial hints, shown while "tutoshow" is 0
  core::Ref<core::GameObject> modeDialogue;
  core::Ref<engine::ui::Text> textUnlockMode;
  core::Ref<core::GameObject> ownAd;
  core::Ref<core::GameObject> oldCarShowDialogue;
  core::Ref<engine::ui::Text> oldcarText;
  core::Ref<core::GameObject> cameraObject;  // the camera, for its far clip

  VELMORA_FIELDS_OF(LevelRunWithLives, SkipButton, modeDialogue, ownAd, oldCarShowDialogue)

  static inline core::Ref<IngameManager> instance;
  VELMORA_RUN_STATIC(instance, nullptr);

  static constexpr const char* kDerbyUnlockedText = "NEW MODE DERBY UNLOCKED!";
  static constexpr const char* kRacingUnlockedText = "NEW MODE RACING UNLOCKED!";
  static constexpr const char* kOldCarMightyText =
      "THIS CAR IS TOO OLD TO PERFORM NEW STUNTS!\nBUY NEW MIGHTY CAR FROM MAIN MENU";
  static constexpr const char* kOldCarBeastText =
      "THIS CAR IS TOO OLD TO PERFORM NEW STUNTS!\nBUY NEW BEAST CAR FROM MAIN MENU";

  void checkForold();   // the old-car warning, at every respawn that moves the car
  void LookAtTarget();  // once won, the camera keeps the car in view
  void ownadCloseClick();
  void ownadClick();
  void ShowEnviornment();  // the intro view

  // --- the stunt forms of the skeleton's operations
  void setEnviornment() override;
  void SpawnPlayerVehicle() override;
  void CalculateTime() override;
  void showClockBeforeStart() override;

  static constexpr int kFirstTimedLevel = 4;  // levels before it run without a clock
  static constexpr const char* kNoLimitText = "UNLIMITED";

  void SkipBtn() override;
  void LevelFinished() override;
  void ShowLevelComplete() override;
  void LevelFail() override;
  void LevelFailLives() override;
  void ResumeButton(core::GameObject* pausePanel) override;
  void NextLevel() override;

  // --- what the car and the intro flight ask of the run
  core::GameObject* playedCheckpoints() const override;
  engine::vehicle::ChaseCamera* followCamera() const override { return chaseCamera.get(); }
  LevelDataScript* playedLevel() const { return levelRecord<LevelDataScript>(currentLevel); }  // the level played now

 protected:
  void awake() override;
  void openRun() override;
  void closeStartUp() override;
  void onEnable() override;
  void onDisable() override;
  void lateUpdate() override;
  void respawnCar() override;

 private:
  void unlockModes();   // the mode unlock by level number, first step of the completion
  bool carGateStops();  // the next level's car gate; true keeps the player on this level
  void slowOldCars();   // the older cars on later levels
  std::size_t oldCarSubscription_ = 0;
};

}  // namespace velmora::game::level
