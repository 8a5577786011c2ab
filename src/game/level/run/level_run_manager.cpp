#include "game/level/run/level_run_manager.h"

#include <cmath>
#include <utility>

#include <spdlog/fmt/fmt.h>

#include "engine/ads/ad_networks.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/log.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/platform.h"
#include "engine/render/components.h"
#include "engine/render/quality.h"
#include "engine/ui/focus_navigation.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/control_settings.h"
#include "game/ads/full_ads_manager.h"
#include "game/ads/rewarded_manager.h"
#include "game/level/hud/ui_game_play.h"
#include "game/level/panels/mission_complete.h"
#include "game/level/panels/time_finished.h"
#include "game/level/records/ghost_run.h"
#include "game/state/audio_control.h"
#include "game/state/car_number.h"
#include "game/state/game_manager.h"
#include "game/state/keys.h"
#include "game/state/palette.h"
#include "game/state/prefs.h"
#include "game/state/settings_panel.h"
#include "game/state/sound_manager.h"
#include "game/ui/effect_up_score.h"
#include "game/ui/scene_mood.h"

namespace velmora::game::level {

using state::Prefs;
namespace keys = state::keys;

namespace {

constexpr glm::vec4 kTimerRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kTimerGreen{0.0f, 1.0f, 0.0f, 1.0f};

using core::setActive;

// The rewards passed in capture nothing and receive the run as their argument, so they hold no
// pointer to it themselves.
template <typename Fn>
void requestVideo(LevelRunManager* self, Fn reward) {
  ads::requestVideoFor(*self, reward);
}

// The count-up effect from 0 on a reward text, or the plain number.
void showAmount(const core::Ref<engine::ui::Text>& text, int amount, bool countUp) {
  if (countUp) {
    countUpText(text, amount, 0);
  } else if (auto* t = text.get()) {
    t->text = std::to_string(amount);
  }
}

// Set by the retry key for the run it starts (the scene is rebuilt; nothing else survives).
bool retryPending = false;

}  // namespace

// ------------------------------------------------------------------ lifecycle

void LevelRunManager::start() {
  resumeTimeAndSound();
  openRun();
  SetControls();
  setEnviornment();
  SpawnPlayerVehicle();
  placeOthers();
  HideObjects();
  CheckSound();
  SetValues();
  prepareStart();
  setActive(MissionFailPanel, false);
  applyGraphicsQuality();
  closeStartUp();
  setActive(loadingScreen, false);
}

void LevelRunManager::resumeTimeAndSound() {
  world().setTimeScale(1.0f);
  state::AudioControl::RestoreMasterVolume(world());
}

void LevelRunManager::playBackgroundMusic() { playRandomMusic(world(), BackGroundMusic.get(), listSoundBG); }

void LevelRunManager::pickSky() {
  // Skies 0 and 1 are always there; the others once unlocked.
  if (auto sky = pickUnlockedSky(world(), Skyboxes)) currentSkybox = sky;
}

void LevelRunManager::update() {
  RotateSkybox();
  CalculateTime();
}

// Drops work still waiting, such as the delayed ShowLevelComplete, so it does not arrive after the
// run is disabled.
void LevelRunManager::onDisable() {
  stopAllSequences();
  cancelInvoke();
}

void LevelRunManager::applyGraphicsQuality() {
  auto* platform = world().service<engine::platform::Platform>();
  const bool roomy = platform && platform->systemMemoryMB() > 1024;
  // The device rule picks the default; the player's choice (command line, then the settings) wins.
  using engine::render::QualitySettings;
  int level = QualitySettings::chosenLevel();
  if (level < 0) level = Prefs::GetInt(keys::GRAPHICS_QUALITY, -1);
  if (level < 0 || level >= QualitySettings::kLevelCount)
    level = roomy ? rules.roomyQualityLevel : rules.tightQualityLevel;
  QualitySettings::setQualityLevel(level);
  if (!rules.setsFarClip) return;
  if (auto* cam = chaseCamera.get()) {
    if (auto* camera = cam->gameObject().getComponent<engine::render::Camera>())
      camera->farClipPlane = roomy ? 500.0f : 300.0f;
  }
}

// ------------------------------------------------------------------ every frame

void LevelRunManager::RotateSkybox() {
  if (Rotateskybox) turnSky(world(), currentSkybox, skyboxRotationSpeed);
}

void LevelRunManager::CalculateTime() {
  // The clock is meant to be watched: it stands still while an ad covers the run.
  if (!useTimer || GameFinished || engine::ads::adOnScreen(world())) return;
  setTimerDisplay();
  if (timer <= 0.0f) {
    TimeFinished();
    return;
  }
  colourTimerDisplay();
}

void LevelRunManager::setTimerDisplay() {
  // With 75.4 s left, whole is 75 and the text reads 01:15. The last frame usually overshoots a
  // little, and -0.01 truncates to 0, so the display ends on 00:00.
  timer -= world().time().deltaTime;
  const int whole = static_cast<int>(timer);  // truncated, so 0.5 s left still reads 00:00
  minutes = whole / 60;
  seconds = whole % 60;
  if (auto* t = TimeShow.get()) t->text = fmt::format("{:02}:{:02}", minutes, seconds);
}

void LevelRunManager::colourTimerDisplay() {
  auto* t = TimeShow.get();
  if (!t) return;
  // The colour-blind palette's pair where it is chosen; the warning mark says it without colour.
  const bool safe = state::colourBlindPalette();
  const glm::vec4 red = safe ? state::palette().bad : kTimerRed;
  const glm::vec4 green = safe ? state::palette().good : kTimerGreen;
  if (minutes == 0 && seconds <= 14) {
    if (t->color != red) t->color = red;
    setActive(timeWarning, true);
    return;
  }
  if (timer > 15.0f && t->color != green) t->color = green;
  setActive(timeWarning, false);
}

bool LevelRunManager::isRunning() const { return controlsShown_ && !GameFinished && world().timeScale() > 0.0f; }

// Hidden controls normally mean that a panel is up, so pausing is refused. The rule
// pausesBeforeControls makes an exception for the time before the controls were first shown, such
// as an intro; after that the exception no longer applies.
bool LevelRunManager::isPausable() const {
  if (paused_ || GameFinished || world().timeScale() <= 0.0f) return false;
  return controlsShown_ || (rules.pausesBeforeControls && !controlsEverShown_);
}

// ------------------------------------------------------------------ start-up steps

void LevelRunManager::SetControls() {
  auto& settings = engine::vehicle::controlSettings();
  // Stored 1 means the wheel and 2 means tilt; any other value, or none, means the buttons.
  // useSteeringWheel remembers the wheel choice separately, because HideObjects clears the shared
  // setting and ShowObjects restores it from this flag.
  const int controls = Prefs::GetInt(keys::CONTROLS, 0);
  if (controls == 1) {
    settings.steeringWheelControl = true;
    settings.tiltControl = false;
    useSteeringWheel = true;
  } else {
    settings.steeringWheelControl = false;
    settings.tiltControl = controls == 2;
    useSteeringWheel = false;
  }
}

void LevelRunManager::setEnviornment() { activateLevel(Prefs::GetInt(keys::CURRENT_LEVEL, 0)); }

LevelRecord* LevelRunManager::activateLevel(int number) {
  currentLevel = number;
  LevelRecord* record = levelRecord<LevelRecord>(currentLevel);
  if (!record) {
    // A level number outside the list: the first level keeps the run playable.
    core::logWarn("level {} is not in this scene; level 1 is played", currentLevel);
    currentLevel = levelEntryCount() > 1 ? 1 : 0;
    record = levelRecord<LevelRecord>(currentLevel);
    if (!record) return nullptr;
  }
  record->gameObject().setActive(true);
  timer = record->LevelTimer;
  showClockBeforeStart();
  return record;
}

void LevelRunManager::showClockBeforeStart() {
  const int whole = static_cast<int>(timer);
  if (auto* t = TimeShow.get()) t->text = fmt::format("{:02}:{:02}", whole / 60, whole % 60);
}

void LevelRunManager::SpawnPlayerVehicle() {
  const int car = playedCar_ = state::selectedVehicleIn(static_cast<int>(PlayerVehicles.size()));
  if (PlayerVehicles.empty()) {
    core::logError("the scene has no car templates");
    return;
  }
  core::logInfo("player car: car {}", car);
  core::GameObject& p =
      world().instantiate(PlayerVehicles[static_cast<std::size_t>(car)], spawnPoint.position, spawnPoint.rotation);
  Player = &p;
  if (auto* cam = chaseCamera.get()) cam->setTarget(&p);
  // The retry flag belongs to the run the retry started, whichever mode it is.
  retried_ = std::exchange(retryPending, false);
  placeRunRecorder();
}

// While the player drives, the arrows steer and Space brakes; they move the menu focus only while
// the driving controls are hidden under a panel.
void LevelRunManager::HideObjects() {
  for (auto& o : OptionalItems) setActive(o, false);
  controlsShown_ = false;
  setPlayerCarDriven(false);
  engine::vehicle::controlSettings().steeringWheelControl = false;
  if (auto* focus = engine::ui::FocusNavigator::in(world())) focus->setEnabled(true);
}

void LevelRunManager::ShowObjects() {
  for (auto& o : OptionalItems) setActive(o, true);
  if (!controlsEverShown_) markDriveStart();
  controlsShown_ = true;
  controlsEverShown_ = true;
  setPlayerCarDriven(!GameFinished);
  if (useSteeringWheel) engine::vehicle::controlSettings().steeringWheelControl = true;
  if (auto* focus = engine::ui::FocusNavigator::in(world())) focus->setEnabled(false);
}

// The car takes driving input exactly while the driving controls are shown, from every device:
// the keys and the pad write the same input as the touch pedals, and a car that takes none
// brakes and idles.
void LevelRunManager::setPlayerCarDriven(bool driven) {
  auto* p = Player.get();
  if (auto* car = p ? p->getComponent<engine::vehicle::CarController>() : nullptr) car->setAcceptsInput(driven);
}

void LevelRunManager::setVolumes(float music, float sounds) {
  if (auto* s = BackGroundMusic.get()) s->setVolume(music);
  if (auto* s = ButtonClickSound.get()) s->setVolume(sounds);
  if (auto* s = ButtonBackSound.get()) s->setVolume(sounds);
}

void LevelRunManager::showSoundSwitch(bool on) {
  state::showSoundSwitch(on, ImgSoundOn, ImgSoundOff, BackGroundMusic.get(), ButtonClickSound.get(),
                         ButtonBackSound.get());
}

void LevelRunManager::CheckSound() {
  const int sound = Prefs::GetInt(keys::SOUND_CONTROL, 0);
  // Music plays at 0.5 here, while SetValues and ControlSound use 0.8. A stored value other than 0
  // or 1 leaves the volumes untouched.
  if (sound == 1) setVolumes(0.5f, 1.0f);
  if (sound == 0) setVolumes(0.0f, 0.0f);
}

state::ControlSchemePictures LevelRunManager::schemePictures() const {
  return {SteeringControlsIMG.get(), TiltControlsIMG.get(), ButtonsControlIMG.get(), colorSelect, colorUnSelect};
}

void LevelRunManager::SetValues() {
  state::paintControlScheme(schemePictures(), Prefs::GetInt(keys::CONTROLS, 0));
  const int sound = Prefs::GetInt(keys::SOUND_CONTROL, 0);
  if (sound == 1) {
    showSoundSwitch(true);
  } else if (sound == 0) {
    showSoundSwitch(false);
  }
}

// ------------------------------------------------------------------ settings on the pause panel

void LevelRunManager::SetSteeringControls() { state::chooseControlScheme(1, schemePictures()); }

void LevelRunManager::SettiltControls() { state::chooseControlScheme(2, schemePictures()); }

void LevelRunManager::SetButtonControls() { state::chooseControlScheme(0, schemePictures()); }

void LevelRunManager::ControlSound() {
  const int was = Prefs::GetInt(keys::SOUND_CONTROL, 0);
  Prefs::SetInt(keys::SOUND_CONTROL, was == 0 ? 1 : 0);
  if (was == 0) {
    showSoundSwitch(true);
  } else {
    showSoundSwitch(false);
  }
}

void LevelRunManager::playButtonSound() {
  if (auto* s = ButtonClickSound.get()) s->play();
}

void LevelRunManager::playButtonBackSound() {
  if (auto* s = ButtonBackSound.get()) s->play();
}

void LevelRunManager::ActivatePanel(core::GameObject* Panel) {
  if (Panel) Panel->setActive(true);
}

void LevelRunManager::DeactivatePanel(core::GameObject* Panel) {
  if (Panel) Panel->setActive(false);
}

// ------------------------------------------------------------------ pause, time-out, lives

void LevelRunManager::freezePlayerCar(bool frozen) {
  // Used around the time-out: TimeFinished makes the body kinematic and ExtraTimeSuccess gives it
  // back to the physics.
  if (auto* p = Player.get()) {
    if (auto* body = p->getComponent<engine::physics::RigidBody>()) body->setKinematic(frozen);
  }
}

void LevelRunManager::PauseButton(core::GameObject* pausePanel) {
  // Only a running level pauses: resuming from under a time-out, out-of-lives or complete panel
  // would start the clock under it.
  if (!isPausable()) return;
  enterPause(pausePanel, true);
}

void LevelRunManager::pauseWhileHidden(core::GameObject* pausePanel) {
  if (isPausable()) enterPause(pausePanel, false);
}

void LevelRunManager::enterPause(core::GameObject* pausePanel, bool interstitial) {
  paused_ = true;
  controlsShownAtPause_ = controlsShown_;
  if (interstitial) showInterstitial();
  if (auto* mixer = world().service<engine::audio::AudioMixer>()) mixer->setMasterVolume(0.0f);
  if (pausePanel) pausePanel->setActive(true);
  HideObjects();
  hideRect = false;
  world().setTimeScale(0.0f);
}

void LevelRunManager::ResumeButton(core::GameObject* pausePanel) {
  if (!paused_) return;
  paused_ = false;
  world().setTimeScale(1.0f);
  if (pausePanel) pausePanel->setActive(false);
  state::AudioControl::RestoreMasterVolume(world());
  // A pause before the driving controls first showed (the race's lights) gives the car no more
  // than it had: it stays held on the grid until the start shows the controls.
  if (controlsShownAtPause_) ShowObjects();
  hideRect = true;
}

void LevelRunManager::TimeFinished() {
  if (auto* panel = timeFinishedPanel.get()) {
    panel->setActive(true);
    if (auto* countdown = panel->getComponent<level::TimeFinished>()) countdown->CallStart();
  }
  // The timer is at or below 0 here, so leaving this on would raise the time-out again at the next
  // update. ExtraTimeSuccess turns it back on.
  useTimer = false;
  HideObjects();
  freezePlayerCar(true);
  world().setTimeScale(0.0f);
}

void LevelRunManager::ExtraTimeBTN() {
  requestVideo(this, [](LevelRunManager& m) { m.ExtraTimeSuccess(); });
}

void LevelRunManager::ExtraTimeSuccess() {
  noteGhostEvent(GhostEventKind::ExtraTime);
  world().setTimeScale(1.0f);
  ShowObjects();
  useTimer = true;
  timer += kExtraTimeSeconds;
  freezePlayerCar(false);
  setActive(timeFinishedPanel, false);
}

void LevelRunManager::SkipBtn() {
  if (auto* cam = chaseCamera.get()) {
    cam->detach();
    cam->setEnabled(true);
  }
  setActive(SkipButton, false);
  // Opens the car's input and records that the controls have been shown, so from here on a pause
  // depends on them being visible.
  ShowObjects();
  useTimer = true;
}

void LevelRunManager::GiveUpOnTimeOut() {
  setActive(timeFinishedPanel, false);
  if (!decideOutcome(RunOutcome::Lost)) return;
  LevelFail();
  setActive(MissionFailPanel, true);
}

void LevelRunManager::LevelFail() {
  world().setTimeScale(1.0f);
  if (!Trial) Prefs::SetInt(keys::LVL_FAILED_AD_CALL_DB, 1);
  showInterstitial();
}

void LevelRunManager::showInterstitial() {
  if (auto* ads = ads::FullAdsManager::instance.get()) ads->ShowFullAds();
}

void LevelRunManager::camAngleChange() {
  // The old value picks the view: when camAngle was false the camera moves in to 2.16 behind and
  // 1.8 up, and the next press returns it to 8 and 4. The flag flips even without a camera.
  const bool was = camAngle;
  camAngle = !camAngle;
  if (auto* cam = chaseCamera.get()) {
    cam->distance = was ? 8.0f : 2.16f;
    cam->height = was ? 4.0f : 1.8f;
  }
}

// ------------------------------------------------------------------ finishing

bool LevelRunManager::decideOutcome(RunOutcome decided) {
  if (outcome_ != RunOutcome::Undecided || decided == RunOutcome::Undecided) return false;
  outcome_ = decided;
  return true;
}

void LevelRunManager::LevelFinished() {
  if (!decideOutcome(RunOutcome::Won)) return;
  markWon();
  GameFinished = true;
  setActive(MissionFailPanel, false);
  HideObjects();
  invoke("ShowLevelComplete", kFinishToCompleteSeconds, [this] { ShowLevelComplete(); });
}

// The order of the modes that have a trial scene; in a stunt run (never a trial) the marker and
// the last-level check come out the same as the stunt's own order has them.
void LevelRunManager::ShowLevelComplete() {
  // A direct call (the race's first arrival) decides the win here. A won run shows its panel
  // once; a lost one never does.
  decideOutcome(RunOutcome::Won);
  if (completeShown_ || outcome_ != RunOutcome::Won) return;
  completeShown_ = true;
  markWon();
  state::SoundManager::Play(state::Sfx::Finish);
  openCompletePanel();
}

void LevelRunManager::openCompletePanel() {
  GameFinished = true;
  if (auto* panel = MissionCompletePanel.get()) {
    panel->setActive(true);
    if (auto* countdown = panel->getComponent<MissionComplete>()) countdown->CallStart();
  }
  if (auto* gm = state::GameManager::instance.get()) gm->IncreaseCountWinGame();
  useTimer = false;
  CalculatePoints();
  if (!Trial) {
    Prefs::SetInt(keys::LVL_COMPLETE_AD_CALL_DB, 1);
    if (!rules.offersNextLevel || levelEntryCount() == currentLevel + 1) setActive(NextBTN, false);
    if (rules.offersNextLevel) UnlockNextLevel();
  } else {
    // A trial is one run of a locked mode: no next level, but the mode's unlock in its place.
    setActive(NextBTN, false);
    setActive(unlockModeButton, rules.trialUnlocksModeLocks > 0);
  }
  hideRect = false;
  showInterstitial();
}

int LevelRunManager::hudCoins() const {
  auto* hud = UIGamePlay::instance.get();
  return hud ? hud->pointsGamePlay : 0;
}

void LevelRunManager::CalculatePoints() {
  const int base = currentLevel < 4 ? rules.rewardFirstLevels : rules.rewardLaterLevels;
  points = state::saturatingAdd(state::saturatingAdd(base, points), hudCoins());
  showRewardTexts();
}

int LevelRunManager::tripledPoints() const {
  return state::saturatingAdd(state::saturatingAdd(points, points), points);
}

void LevelRunManager::showRewardTexts() {
  if (auto* t = TotalPoints.get()) t->text = std::to_string(Prefs::GetInt(keys::TOTAL_POINTS, 0));
  showAmount(currentPoints, points, rules.countUpRewardTexts);
  showAmount(txtPointsX3, tripledPoints(), rules.countUpRewardTexts);
}

void LevelRunManager::UnlockNextLevel() {
  const std::string_view key = rules.unlockedLevelsKey;
  // The stored number only rises: finishing level 3 writes 4 over a stored 3 but leaves a stored 7
  // alone. The last level has nothing after it to unlock.
  if (currentLevel < levelEntryCount() - 1 && Prefs::GetInt(key, 0) < currentLevel + 1)
    Prefs::SetInt(key, currentLevel + 1);
}

void LevelRunManager::CollectReward() {
  Prefs::AddInt(keys::TOTAL_POINTS, points);
  if (auto* hud = UIGamePlay::instance.get()) hud->EffectCoinReward(0, points);
  setActive(buttonBot1, false);
  setActive(buttonBot2, true);
  showCollected(points);
}

void LevelRunManager::showCollected(int amount) {
  if (auto* t = rewardCaption.get()) t->text = "COLLECTED";
  countUpText(currentPoints, amount, amount);  // stops a count-up still running towards the offer
  const int total = Prefs::GetInt(keys::TOTAL_POINTS, 0);
  countUpText(TotalPoints, total, total - amount);
  if (auto* panel = MissionCompletePanel.get()) {
    if (auto* countdown = panel->getComponent<MissionComplete>()) countdown->EndCountDown();
  }
}

void LevelRunManager::WatchAdsX2Reward() {
  requestVideo(this, [](LevelRunManager& m) { m.WatchAdsX2RewardSuccess(); });
}

void LevelRunManager::WatchAdsX2RewardSuccess() {
  Prefs::AddInt(keys::TOTAL_POINTS, tripledPoints());
  if (auto* hud = UIGamePlay::instance.get()) hud->EffectCoinReward(1, tripledPoints());
  setActive(buttonBot1, false);
  setActive(buttonBot2, true);
  showCollected(tripledPoints());
}

void LevelRunManager::WatchAdsUnlockMode() {
  requestVideo(this, [](LevelRunManager& m) { m.WatchAdsUnlockModeSuccess(); });
}

void LevelRunManager::WatchAdsUnlockModeSuccess() {
  // Never locks a mode already open (the race's unlock also opens the derby).
  if (Prefs::GetInt(keys::MODE_LOCKS, 0) < rules.trialUnlocksModeLocks)
    Prefs::SetInt(keys::MODE_LOCKS, rules.trialUnlocksModeLocks);
  modeSelectionClick();
}

// ------------------------------------------------------------------ leaving

void LevelRunManager::NextLevel() {
  if (ratePopupStops()) return;
  goToNextLevel();
}

// Until a five-star rating is given such a player meets the popup at every Next on level 3.
bool LevelRunManager::ratePopupStops() {
  if (currentLevel != 3 || Prefs::GetInt(keys::KEY_EP_RATE_STAR, 0) != 0 ||
      Prefs::GetInt(keys::RANDOM_START_GAME, 0) != 1)
    return false;
  if (auto* hud = UIGamePlay::instance.get()) hud->ShowPopRateUs(true);
  return true;
}

void LevelRunManager::goToNextLevel() {
  // Stored before the reload because activateLevel picks the level from this key. A number outside
  // the list is caught there, not here.
  Prefs::SetInt(keys::CURRENT_LEVEL, currentLevel + 1);
  RestartLevel();
}

void LevelRunManager::RestartLevel() {
  setActive(loadingScreen, true);
  world().loadScene(world().activeScene().name);
}

void LevelRunManager::RetryLevel() {
  core::logInfo("retry: level {} again", currentLevel);
  retryPending = true;
  RestartLevel();
}

void LevelRunManager::LoadScene(const std::string& SceneName) {
  setActive(loadingScreen, true);
  world().loadScene(SceneName);
}

void LevelRunManager::modeSelectionClick() {
  // Written before the load so that the value is in place when the new scene starts. That scene is
  // chosen by index, so this call depends on the scene order.
  Prefs::SetInt(keys::MODE_SELECTION, 1);
  setActive(loadingScreen, true);
  world().loadScene(1);
}

}  // namespace velmora::game::level
