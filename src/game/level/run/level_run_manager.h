#pragma once
// The level run that every mode's manager follows: start-up, controls, sound, sky, timer, pause,
// time-out and extra time, lives, completion, reward and next level. A mode supplies its steps
// at the hooks below; the operation names are the ones the scenes' buttons call.
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/vehicle/chase_camera.h"
#include "game/level/hud/ui_game_play.h"

namespace velmora::game::level {

namespace core = engine::core;

struct SpawnPose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// The HUD reaches the manager of the mode being played through LifeHandler.
class LevelRunManager : public core::Component, public LifeHandler {
 public:
  int currentLevel = 0;
  SpawnPose spawnPoint;
  std::vector<core::Template> PlayerVehicles;  // by car index ("SelectedVehicle")
  core::Ref<core::GameObject> Player;
  core::Ref<engine::vehicle::ChaseCamera> chaseCamera;
  float timer = 0.0f;  // seconds left
  int minutes = 0;
  int seconds = 0;
  bool useTimer = false;
  bool GameFinished = false;
  int points = 0;
  std::vector<core::Ref<core::GameObject>> OptionalItems;  // driving controls, hidden under panels
  bool useSteeringWheel = false;
  std::vector<engine::render::SharedMaterial> Skyboxes;
  engine::render::SharedMaterial currentSkybox;
  bool Rotateskybox = false;
  float skyboxRotationSpeed = 0.5f;
  bool camAngle = true;
  core::Ref<core::GameObject> MissionCompletePanel, MissionFailPanel, timeFinishedPanel, NextBTN, SkipButton,
      loadingScreen;
  core::Ref<engine::ui::Text> TimeShow, currentPoints, TotalPoints, txtPointsX3;
  core::Ref<core::GameObject> buttonBot1, buttonBot2;
  core::Ref<engine::audio::AudioSource> BackGroundMusic, ButtonClickSound, ButtonBackSound;
  std::vector<engine::audio::SharedClip> listSoundBG;
  core::Ref<engine::ui::Image> ButtonsControlIMG, SteeringControlsIMG, TiltControlsIMG;
  glm::vec4 colorSelect{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 colorUnSelect{1.0f, 1.0f, 1.0f, 0.3f};
  core::Ref<core::GameObject> ImgSoundOn, ImgSoundOff;

  // --- bound to the scene's buttons
  void NextLevel();
  void RestartLevel();
  void LoadScene(const std::string& SceneName);
  void modeSelectionClick();
  void PauseButton(core::GameObject* pausePanel);
  void ResumeButton(core::GameObject* pausePanel);
  void ExtraTimeBTN();
  void ResetCar();
  void SkipBtn();
  void LevelFail();
  void camAngleChange();
  void CollectReward();
  void WatchAdsX2Reward();
  void SetSteeringControls();
  void SettiltControls();
  void SetButtonControls();
  void ControlSound();
  void playButtonSound();
  void playButtonBackSound();
  void ActivatePanel(core::GameObject* Panel);
  void DeactivatePanel(core::GameObject* Panel);

  // --- called by the car, the HUD, the timer and the video rewards
  void LevelFinished();
  void LifeLost() override;
  void ExtraLifeSuccess() override;
  void LevelFailLives() override;
  void TimeFinished();
  void ExtraTimeSuccess();
  void WatchAdsX2RewardSuccess();

  // --- the steps, public as the design lists them
  void RotateSkybox();
  void CalculateTime();
  void SetControls();
  void setEnviornment();
  void SpawnPlayerVehicle();
  void HideObjects();
  void ShowObjects();
  void CheckSound();
  void SetValues();
  void ShowLevelComplete();
  void CalculatePoints();
  void UnlockNextLevel();

  static constexpr float kFinishToCompleteSeconds = 3.0f;
  static constexpr float kExtraTimeSeconds = 60.0f;

 protected:
  void start() override;
  void update() override;
  void onDisable() override;

  // --- the mode's hooks
  virtual void applyGraphicsQuality();           // start-up step 1
  virtual void beforeTimeScaleReset() {}          // start-up step 2
  virtual void applyLayerCollisions() {}          // start-up step 3
  virtual void activateLevelData() = 0;           // setEnviornment: record on, spawnPoint and timer set
  virtual void afterSpawn() {}                    // adjustments after SpawnPlayerVehicle
  virtual void afterStartupSpawn() {}             // opponents and countdowns
  virtual void showIntro() {}                     // start-up step 7, after HideObjects
  virtual void endOfStartup() {}                  // start-up step 8
  virtual bool timerHeld() { return false; }      // timer step 2: the display is handled, no count
  virtual void respawnPlayer() = 0;               // ResetCar and ExtraLifeSuccess
  virtual void afterSkip() {}                     // SkipBtn
  virtual void hideIntroCamera() {}               // SkipBtn: the level's intro-camera object off
  virtual void moveCameraToFinish() {}            // LevelFinished
  virtual void unlockModes() {}                   // ShowLevelComplete step 1
  virtual bool isTrialRun() const { return false; }
  virtual bool writesFailFlag() const { return !isTrialRun(); }  // LevelFail
  virtual void showFailPanelOnGiveUp() {}          // LevelFailLives
  virtual void afterResume() {}                   // ResumeButton
  virtual int rewardBase() const = 0;             // CalculatePoints
  virtual void showRewardTexts();                 // CalculatePoints step 2
  virtual std::string_view unlockedLevelsKey() const = 0;
  virtual int levelEntryCount() const = 0;        // LevlesScript's length
  virtual bool carGateStops() { return false; }   // NextLevel step 2: true keeps the level
  virtual int hudCoins() const;                   // coins of this run, from the HUD

  void freezePlayerCar(bool frozen);
  // The car number SpawnPlayerVehicle played: "SelectedVehicle", checked against the list once.
  int playedCar() const { return playedCar_; }
  engine::audio::AudioSource* source(core::Ref<engine::audio::AudioSource>& r) { return r.get(); }

 private:
  int playedCar_ = 0;
  void highlightScheme(int scheme);
  void setVolumes(float music, float sounds);
  void setSoundIcons(bool on);
  bool timerRed_ = false;
  bool timerGreen_ = false;
};

}  // namespace velmora::game::level
