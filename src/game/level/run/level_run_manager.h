#pragma once
// The level run that every mode's manager follows: start-up, controls, sound, sky, timer, pause,
// time-out and extra time, completion, reward and next level. The operations are the ones the
// scenes' buttons call; a mode overrides exactly the operations it plays differently, and sets
// the values in which modes differ only by number in `rules`. Lives are not here: the modes that
// have them derive from LevelRunWithLives.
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
#include "game/level/records/ghost_file.h"
#include "game/level/run/level_record.h"
#include "game/state/enums.h"
#include "game/state/records.h"
#include "game/state/settings_panel.h"

namespace velmora::game::level {

namespace core = engine::core;

// How a run ends. The first decided outcome stands: after a win nothing fails the run, and after
// a defeat nothing wins it (a last opponent wrecked after the player's car, a second arrival).
enum class RunOutcome { Undecided, Won, Lost };

struct SpawnPose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// The values in which the modes' runs differ only by number or key; the defaults are the stunt's.
struct RunRules {
  state::Mode mode = state::Mode::Stunts;  // the menu's currentMode of this run
  std::string_view unlockedLevelsKey = "UnlockedLevels";
  int rewardFirstLevels = 250;  // base reward of levels 1-3
  int rewardLaterLevels = 500;  // base reward from level 4 on
  int roomyQualityLevel = 4;    // device memory above 1024 MB
  int tightQualityLevel = 2;
  bool setsFarClip = true;            // far clip 500 m / 300 m with the quality
  bool countUpRewardTexts = false;    // reward amounts count up instead of plain text
  bool pausesBeforeControls = false;  // a start (the race's lights) may be paused
  int trialUnlocksModeLocks = 0;      // the "modelocks" a trial's unlock video writes (0: no trial)
  bool offersNextLevel = true;        // a win unlocks and offers the next level (a match: no list)
};

class LevelRunManager : public core::Component {
 public:
  // For dumps and scripts: what every mode's run publishes; a mode's list adds its own
  // (VELMORA_FIELDS_OF).
  VELMORA_FIELDS(currentLevel, timer, useTimer, GameFinished, points, MissionCompletePanel, MissionFailPanel)

  RunRules rules;
  bool Trial = false;  // a trial run of a locked mode: no markers, no unlocks

  int currentLevel = 0;
  std::vector<core::Ref<LevelRecord>> LevlesScript;  // by level number; entry 0 is never played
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
  bool hideRect = true;  // the banner's place is free; written, never read
  core::Ref<core::GameObject> MissionCompletePanel, MissionFailPanel, timeFinishedPanel, NextBTN, SkipButton,
      loadingScreen;
  core::Ref<core::GameObject> unlockModeButton;  // a trial's complete panel: the mode for a video, in Next's place
  core::Ref<engine::ui::Text> TimeShow, currentPoints, TotalPoints, txtPointsX3;
  core::Ref<engine::ui::Text> rewardCaption;  // over currentPoints: "REWARD", then "COLLECTED"
  core::Ref<core::GameObject> buttonBot1, buttonBot2;
  core::Ref<engine::audio::AudioSource> BackGroundMusic, ButtonClickSound, ButtonBackSound;
  std::vector<engine::audio::SharedClip> listSoundBG;
  core::Ref<engine::ui::Image> ButtonsControlIMG, SteeringControlsIMG, TiltControlsIMG;
  glm::vec4 colorSelect{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 colorUnSelect{1.0f, 1.0f, 1.0f, 0.3f};
  core::Ref<core::GameObject> ImgSoundOn, ImgSoundOff;
  core::Ref<engine::ui::Text> txtRecord;    // the complete panel's record line
  core::Ref<engine::ui::Text> airCallout;   // the HUD's air-time callout (stunt levels)
  core::Ref<core::GameObject> timeWarning;  // a mark beside the timer while it shows red
  state::RecordOutcome lastRecord;          // what the win did to the level's record

  // --- bound to the scene's buttons
  virtual void NextLevel();
  void RestartLevel();
  // The retry key's restart: RestartLevel, and the next run of this level skips its intro view.
  void RetryLevel();
  // This run was started by the retry key.
  bool retried() const { return retried_; }
  void LoadScene(const std::string& SceneName);
  void modeSelectionClick();
  virtual void PauseButton(core::GameObject* pausePanel);
  // The same pause when the game is hidden (focus lost, minimised, in the background), without
  // the pause button's interstitial: nobody is there to see it.
  void pauseWhileHidden(core::GameObject* pausePanel);
  virtual void ResumeButton(core::GameObject* pausePanel);
  virtual void ExtraTimeBTN();
  virtual void SkipBtn();
  virtual void LevelFail();
  void camAngleChange();
  void CollectReward();
  void WatchAdsX2Reward();
  void WatchAdsUnlockMode();  // a trial's: the video opens the mode for good, then the menu
  void SetSteeringControls();
  void SettiltControls();
  void SetButtonControls();
  void ControlSound();
  void playButtonSound();
  void playButtonBackSound();
  void ActivatePanel(core::GameObject* Panel);
  void DeactivatePanel(core::GameObject* Panel);

  // --- called by the mode's win detection, the timer and the video rewards
  virtual void LevelFinished();
  virtual void TimeFinished();
  void ExtraTimeSuccess();
  void WatchAdsX2RewardSuccess();
  void WatchAdsUnlockModeSuccess();

  // --- the steps, public: scenes wire buttons to them and scripts press them by name
  void RotateSkybox();
  virtual void CalculateTime();
  void SetControls();
  virtual void setEnviornment();
  virtual void SpawnPlayerVehicle();
  virtual void HideObjects();
  virtual void ShowObjects();
  virtual void CheckSound();
  void SetValues();
  virtual void ShowLevelComplete();
  virtual void CalculatePoints();
  void UnlockNextLevel();

  // The record of level `number`, or nullptr outside the list (or of another record type).
  template <typename Record>
  Record* levelRecord(int number) const {
    if (number < 0 || number >= static_cast<int>(LevlesScript.size())) return nullptr;
    return dynamic_cast<Record*>(LevlesScript[static_cast<std::size_t>(number)].get());
  }
  int levelEntryCount() const { return static_cast<int>(LevlesScript.size()); }
  // Decides the run's outcome; true only for the first decision, which then stands.
  bool decideOutcome(RunOutcome decided);
  RunOutcome outcome() const { return outcome_; }
  // The time-out panel's give-up: the level fails there (a decided run stays as it is).
  virtual void GiveUpOnTimeOut();
  // True while the run is on: the driving controls are shown, the level is not won, time runs.
  bool isRunning() const;
  // True while the pause button works: the run is on (or, where the mode allows it, still before
  // its driving controls first show), nothing is won and no panel holds time still.
  bool isPausable() const;
  // True while the pause panel holds the run (from PauseButton until ResumeButton).
  bool isPaused() const { return paused_; }

  // The run's clock, in physics steps after the car was placed (a step is 0.02 s): when driving
  // began and when the level was won, -1 before. The record time is the steps between the two.
  int stepsSincePlaced() const;
  int driveStartStep() const { return driveStartStep_; }
  int wonStep() const { return wonStep_; }
  int runCentis() const {
    return driveStartStep_ >= 0 && wonStep_ > driveStartStep_ ? 2 * (wonStep_ - driveStartStep_) : 0;
  }
  // Runs of stunt and race levels keep ghosts (trials keep nothing).
  bool keepsGhosts() const;

  static constexpr float kFinishToCompleteSeconds = 3.0f;
  static constexpr float kExtraTimeSeconds = 60.0f;

 protected:
  // The start-up every mode's run follows, in this order: time and sound back on, openRun, the
  // controls, the level, the player's car, placeOthers, the driving controls hidden, the sound
  // switch, the saved values, prepareStart, the fail panel hidden, the graphics quality,
  // closeStartUp, the loading panel gone. A mode adds its own steps at the four hooks and never
  // writes the order again.
  void start() override;
  // Hook: first, before the controls: the sky (every mode) and the mode's own first steps.
  virtual void openRun() { pickSky(); }
  // Hook: right after the player's car is placed: the mode's other cars and their counts.
  virtual void placeOthers() {}
  // Hook: once the saved values are in: what starts the drive (the race's lights, the chase).
  virtual void prepareStart() {}
  // Hook: last, before the loading panel goes: the music (drawn after the level's other draws).
  virtual void closeStartUp() { playBackgroundMusic(); }
  void update() override;
  void onDisable() override;

  // --- start-up steps that scripts never press by name
  void applyGraphicsQuality();  // quality level (and far clip) by device memory
  void resumeTimeAndSound();    // time scale 1, master volume 1
  void playBackgroundMusic();   // a clip of listSoundBG, drawn uniformly
  void pickSky();               // a free or unlocked sky, drawn uniformly
  // setEnviornment's common part: the record of `number` (level 1 when there is none) is shown,
  // its time limit taken. Returns it.
  LevelRecord* activateLevel(int number);

  // --- pieces of operations that modes recombine
  bool ratePopupStops();   // NextLevel step 1: the rate popup on level 3
  void goToNextLevel();    // NextLevel step 3
  void setTimerDisplay();  // CalculateTime steps 3 and 4: count down, show mm:ss
  // The complete panel over the finished run, its reward and what it offers next, then the
  // interstitial: a won level's (ShowLevelComplete) and a match's result alike.
  void openCompletePanel();
  // Before the clock runs (the intro, the lights): it shows what it will count, the limit.
  virtual void showClockBeforeStart();
  void colourTimerDisplay();  // the red and green switches
  void freezePlayerCar(bool frozen);
  void showInterstitial();
  int hudCoins() const;       // coins of this run, from the HUD
  int tripledPoints() const;  // the video's three times `points`, saturating like every coin sum
  // The car number SpawnPlayerVehicle played: "SelectedVehicle", checked against the list once.
  int playedCar() const { return playedCar_; }
  // What the player did besides driving, kept in the run's ghost and done again when it is proven.
  void noteGhostEvent(GhostEventKind kind);
  virtual void replayGhostEvent(GhostEventKind kind);
  // The health the player's car keeps at the win, for the derby's record; -1 where there is none.
  virtual int recordHealthLeft() const { return -1; }

 private:
  // What every pause does once it is decided; the pause button's also offers an interstitial.
  void enterPause(core::GameObject* pausePanel, bool interstitial);
  int playedCar_ = 0;
  RunOutcome outcome_ = RunOutcome::Undecided;
  bool completeShown_ = false;
  bool controlsShown_ = false;
  bool controlsShownAtPause_ = false;
  bool controlsEverShown_ = false;
  bool paused_ = false;
  void setPlayerCarDriven(bool driven);
  state::ControlSchemePictures schemePictures() const;  // the settings panel's
  void setVolumes(float music, float sounds);
  void showSoundSwitch(bool on);
  void showRewardTexts();
  // After the reward is taken: the panel shows the amount collected and counts its coins up to
  // the new total, where the player is looking; the countdown badge towards the video goes.
  void showCollected(int amount);
  // --- records and ghosts
  void placeRunRecorder();  // once the car is placed: the run's seed, its recorder, a replay
  void markDriveStart();
  void markWon();
  void keepRecord();  // at the win: the record, the panel's line, the ghost
  void showGhost();
  bool retried_ = false;
  std::int64_t placedFixedStep_ = -1;
  int driveStartStep_ = -1;
  int wonStep_ = -1;
  std::uint32_t runSeed_ = 0;
};

}  // namespace velmora::game::level
