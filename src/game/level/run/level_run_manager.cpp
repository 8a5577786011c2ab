#include "game/level/run/level_run_manager.h"

#include "game/level/run/scene_mood.h"

#include <cmath>

#include <spdlog/fmt/fmt.h>

#include "engine/audio/audio_mixer.h"
#include "engine/core/log.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/platform.h"
#include "engine/render/components.h"
#include "engine/render/quality.h"
#include "engine/ui/focus_navigation.h"
#include "engine/vehicle/control_settings.h"
#include "game/ads/full_ads_manager.h"
#include "game/ads/rewarded_manager.h"
#include "game/level/hud/ui_game_play.h"
#include "game/level/panels/mission_complete.h"
#include "game/level/panels/time_finished.h"
#include "game/level/run/scene_mood.h"
#include "game/state/car_number.h"
#include "game/state/control_scheme_view.h"
#include "game/state/game_manager.h"
#include "game/state/keys.h"
#include "game/state/prefs.h"

namespace velmora::game::level {

using state::Prefs;
namespace keys = state::keys;

namespace {

constexpr glm::vec4 kTimerRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kTimerGreen{0.0f, 1.0f, 0.0f, 1.0f};

void setActive(core::Ref<core::GameObject>& o, bool on) {
  if (auto* p = o.get()) p->setActive(on);
}

void showInterstitial() {
  if (auto* ads = ads::FullAdsManager::instance.get()) ads->ShowFullAds();
}

template <typename Fn>
void requestVideo(LevelRunManager* self, Fn reward) {
  ads::requestVideoFor(*self, reward);
}

}  // namespace

// ------------------------------------------------------------------ lifecycle

void LevelRunManager::start() {
  applyGraphicsQuality();
  beforeTimeScaleReset();
  world().setTimeScale(1.0f);
  if (auto* mixer = world().service<engine::audio::AudioMixer>()) mixer->setMasterVolume(1.0f);
  applyLayerCollisions();

  playRandomMusic(world(), BackGroundMusic.get(), listSoundBG);
  // Skies 0 and 1 are always there; the others once unlocked.
  if (auto sky = pickUnlockedSky(world(), Skyboxes)) currentSkybox = sky;

  SetControls();
  setEnviornment();
  SpawnPlayerVehicle();
  afterStartupSpawn();
  HideObjects();
  showIntro();
  CheckSound();
  SetValues();
  setActive(MissionFailPanel, false);
  endOfStartup();
}

void LevelRunManager::update() {
  RotateSkybox();
  CalculateTime();
}

void LevelRunManager::onDisable() {
  stopAllSequences();
  cancelInvoke();
}

void LevelRunManager::applyGraphicsQuality() {
  auto* platform = world().service<engine::platform::Platform>();
  const bool roomy = platform && platform->systemMemoryMB() > 1024;
  engine::render::QualitySettings::setQualityLevel(roomy ? 4 : 2);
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
  if (!useTimer || GameFinished) return;
  if (timerHeld()) return;
  timer -= world().time().deltaTime;
  const int whole = static_cast<int>(timer);  // truncated, so 0.5 s left still reads 00:00
  minutes = whole / 60;
  seconds = whole % 60;
  if (auto* t = TimeShow.get()) t->text = fmt::format("{:02}:{:02}", minutes, seconds);
  if (timer <= 0.0f) {
    TimeFinished();
    return;
  }
  auto* t = TimeShow.get();
  if (minutes == 0 && seconds <= 14 && t && t->color != kTimerRed) {
    t->color = kTimerRed;
    return;
  }
  if (timer > 15.0f && t && t->color != kTimerGreen) t->color = kTimerGreen;
}

// ------------------------------------------------------------------ start-up steps

void LevelRunManager::SetControls() {
  auto& settings = engine::vehicle::controlSettings();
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

void LevelRunManager::setEnviornment() {
  currentLevel = Prefs::GetInt(keys::CURRENT_LEVEL, 0);
  activateLevelData();
}

void LevelRunManager::SpawnPlayerVehicle() {
  const int car = playedCar_ = state::selectedVehicleIn(static_cast<int>(PlayerVehicles.size()));
  if (PlayerVehicles.empty()) {
    core::logError("the scene has no car templates");
    return;
  }
  core::logInfo("player car: car {}", car);
  core::GameObject& p = world().instantiate(PlayerVehicles[static_cast<std::size_t>(car)], spawnPoint.position,
                                            spawnPoint.rotation);
  Player = &p;
  if (auto* cam = chaseCamera.get()) cam->setTarget(&p);
  afterSpawn();
}

// While the player drives, the arrows steer and Space brakes; they move the menu focus only while
// the driving controls are hidden under a panel.
void LevelRunManager::HideObjects() {
  for (auto& o : OptionalItems) setActive(o, false);
  engine::vehicle::controlSettings().steeringWheelControl = false;
  if (auto* focus = engine::ui::FocusNavigator::in(world())) focus->setEnabled(true);
}

void LevelRunManager::ShowObjects() {
  for (auto& o : OptionalItems) setActive(o, true);
  if (useSteeringWheel) engine::vehicle::controlSettings().steeringWheelControl = true;
  if (auto* focus = engine::ui::FocusNavigator::in(world())) focus->setEnabled(false);
}

void LevelRunManager::setVolumes(float music, float sounds) {
  if (auto* s = BackGroundMusic.get()) s->setVolume(music);
  if (auto* s = ButtonClickSound.get()) s->setVolume(sounds);
  if (auto* s = ButtonBackSound.get()) s->setVolume(sounds);
}

void LevelRunManager::setSoundIcons(bool on) {
  setActive(ImgSoundOn, on);
  setActive(ImgSoundOff, !on);
}

void LevelRunManager::CheckSound() {
  const int sound = Prefs::GetInt(keys::SOUND_CONTROL, 0);
  if (sound == 1) setVolumes(0.5f, 1.0f);
  if (sound == 0) setVolumes(0.0f, 0.0f);
}

void LevelRunManager::highlightScheme(int scheme) {
  state::paintControlScheme(SteeringControlsIMG.get(), TiltControlsIMG.get(), ButtonsControlIMG.get(), scheme,
                            colorSelect, colorUnSelect);
}

void LevelRunManager::SetValues() {
  highlightScheme(Prefs::GetInt(keys::CONTROLS, 0));
  const int sound = Prefs::GetInt(keys::SOUND_CONTROL, 0);
  if (sound == 1) {
    setSoundIcons(true);
    setVolumes(0.8f, 1.0f);
  } else if (sound == 0) {
    setSoundIcons(false);
    setVolumes(0.0f, 0.0f);
  }
}

// ------------------------------------------------------------------ settings on the pause panel

void LevelRunManager::SetSteeringControls() {
  Prefs::SetInt(keys::CONTROLS, 1);
  highlightScheme(1);
}

void LevelRunManager::SettiltControls() {
  Prefs::SetInt(keys::CONTROLS, 2);
  highlightScheme(2);
}

void LevelRunManager::SetButtonControls() {
  Prefs::SetInt(keys::CONTROLS, 0);
  highlightScheme(0);
}

void LevelRunManager::ControlSound() {
  const int was = Prefs::GetInt(keys::SOUND_CONTROL, 0);
  Prefs::SetInt(keys::SOUND_CONTROL, was == 0 ? 1 : 0);
  if (was == 0) {
    setSoundIcons(true);
    setVolumes(0.8f, 1.0f);
  } else {
    setSoundIcons(false);
    setVolumes(0.0f, 0.0f);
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
  if (auto* p = Player.get()) {
    if (auto* body = p->getComponent<engine::physics::RigidBody>()) body->setKinematic(frozen);
  }
}

void LevelRunManager::PauseButton(core::GameObject* pausePanel) {
  showInterstitial();
  if (auto* mixer = world().service<engine::audio::AudioMixer>()) mixer->setMasterVolume(0.0f);
  if (pausePanel) pausePanel->setActive(true);
  HideObjects();
  world().setTimeScale(0.0f);
}

void LevelRunManager::ResumeButton(core::GameObject* pausePanel) {
  world().setTimeScale(1.0f);
  if (pausePanel) pausePanel->setActive(false);
  if (auto* mixer = world().service<engine::audio::AudioMixer>()) mixer->setMasterVolume(1.0f);
  ShowObjects();
  afterResume();
}

void LevelRunManager::TimeFinished() {
  if (auto* panel = timeFinishedPanel.get()) {
    panel->setActive(true);
    if (auto* countdown = panel->getComponent<level::TimeFinished>()) countdown->CallStart();
  }
  useTimer = false;
  HideObjects();
  freezePlayerCar(true);
  world().setTimeScale(0.0f);
}

void LevelRunManager::ExtraTimeBTN() {
  requestVideo(this, [](LevelRunManager& m) { m.ExtraTimeSuccess(); });
}

void LevelRunManager::ExtraTimeSuccess() {
  world().setTimeScale(1.0f);
  ShowObjects();
  useTimer = true;
  timer += kExtraTimeSeconds;
  freezePlayerCar(false);
  setActive(timeFinishedPanel, false);
}

void LevelRunManager::ResetCar() {
  auto* hud = UIGamePlay::instance.get();
  if (hud && hud->CheckLife()) {
    respawnPlayer();
  } else if (hud) {
    hud->ShowPopupLiveButton();
  }
}

void LevelRunManager::LifeLost() {
  useTimer = false;
  HideObjects();
  freezePlayerCar(true);
  world().setTimeScale(0.0f);
}

void LevelRunManager::ExtraLifeSuccess() {
  ShowObjects();
  useTimer = true;
  freezePlayerCar(false);
  respawnPlayer();
}

void LevelRunManager::SkipBtn() {
  if (auto* cam = chaseCamera.get()) {
    cam->detach();
    cam->setEnabled(true);
  }
  setActive(SkipButton, false);
  ShowObjects();
  useTimer = true;
  hideIntroCamera();
  afterSkip();
}

void LevelRunManager::LevelFail() {
  world().setTimeScale(1.0f);
  if (writesFailFlag()) Prefs::SetInt(keys::LVL_FAILED_AD_CALL_DB, 1);
  showInterstitial();
}

void LevelRunManager::LevelFailLives() {
  world().setTimeScale(1.0f);
  showFailPanelOnGiveUp();
  showInterstitial();
}

void LevelRunManager::camAngleChange() {
  const bool was = camAngle;
  camAngle = !camAngle;
  if (auto* cam = chaseCamera.get()) {
    cam->distance = was ? 8.0f : 2.16f;
    cam->height = was ? 4.0f : 1.8f;
  }
}

// ------------------------------------------------------------------ finishing

void LevelRunManager::LevelFinished() {
  moveCameraToFinish();
  GameFinished = true;
  setActive(MissionFailPanel, false);
  HideObjects();
  invoke("ShowLevelComplete", kFinishToCompleteSeconds, [this] { ShowLevelComplete(); });
}

void LevelRunManager::ShowLevelComplete() {
  unlockModes();
  if (!isTrialRun()) Prefs::SetInt(keys::LVL_COMPLETE_AD_CALL_DB, 1);
  if (auto* panel = MissionCompletePanel.get()) {
    panel->setActive(true);
    if (auto* countdown = MissionComplete::instance.get()) countdown->CallStart();
  }
  if (auto* gm = state::GameManager::instance.get()) gm->IncreaseCountWinGame();
  useTimer = false;
  CalculatePoints();
  if (levelEntryCount() == currentLevel + 1) setActive(NextBTN, false);
  if (!isTrialRun()) UnlockNextLevel();
  showInterstitial();
}

int LevelRunManager::hudCoins() const {
  auto* hud = UIGamePlay::instance.get();
  return hud ? hud->pointsGamePlay : 0;
}

void LevelRunManager::CalculatePoints() {
  points = rewardBase() + points + hudCoins();
  showRewardTexts();
}

void LevelRunManager::showRewardTexts() {
  if (auto* t = TotalPoints.get()) t->text = std::to_string(Prefs::GetInt(keys::TOTAL_POINTS, 0));
  if (auto* t = currentPoints.get()) t->text = std::to_string(points);
  if (auto* t = txtPointsX3.get()) t->text = std::to_string(3 * points);
}

void LevelRunManager::UnlockNextLevel() {
  const std::string_view key = unlockedLevelsKey();
  if (currentLevel < levelEntryCount() - 1 && Prefs::GetInt(key, 0) < currentLevel + 1)
    Prefs::SetInt(key, currentLevel + 1);
}

void LevelRunManager::CollectReward() {
  Prefs::AddInt(keys::TOTAL_POINTS, points);
  if (auto* hud = UIGamePlay::instance.get()) hud->EffectCoinReward(0, points);
  setActive(buttonBot1, false);
  setActive(buttonBot2, true);
}

void LevelRunManager::WatchAdsX2Reward() {
  requestVideo(this, [](LevelRunManager& m) { m.WatchAdsX2RewardSuccess(); });
}

void LevelRunManager::WatchAdsX2RewardSuccess() {
  Prefs::AddInt(keys::TOTAL_POINTS, 3 * points);
  if (auto* hud = UIGamePlay::instance.get()) hud->EffectCoinReward(1, 3 * points);
  setActive(buttonBot1, false);
  setActive(buttonBot2, true);
  if (auto* countdown = MissionComplete::instance.get()) countdown->EndCountDown();
}

// ------------------------------------------------------------------ leaving

void LevelRunManager::NextLevel() {
  if (currentLevel == 3 && Prefs::GetInt(keys::KEY_EP_RATE_STAR, 0) == 0 &&
      Prefs::GetInt(keys::RANDOM_START_GAME, 0) == 1) {
    if (auto* hud = UIGamePlay::instance.get()) hud->ShowPopRateUs(true);
    return;
  }
  if (carGateStops()) return;
  Prefs::SetInt(keys::CURRENT_LEVEL, currentLevel + 1);
  RestartLevel();
}

void LevelRunManager::RestartLevel() {
  setActive(loadingScreen, true);
  world().loadScene(world().activeScene().name);
}

void LevelRunManager::LoadScene(const std::string& SceneName) {
  setActive(loadingScreen, true);
  world().loadScene(SceneName);
}

void LevelRunManager::modeSelectionClick() {
  Prefs::SetInt(keys::MODE_SELECTION, 1);
  setActive(loadingScreen, true);
  world().loadScene(1);
}

}  // namespace velmora::game::level
