/*
 * Runs the main menu scene: its start-up, panels, settings, mode unlocking, scene loading,
 * quitting and coin rewards. start restores normal time and sound, loads the saved choices, builds
 * the level lists, shows the car and queues the popups that open by themselves; update then looks
 * after those popups and the quit keys. Scene loads go through one delayed sequence ending in
 * launchScene, and video rewards arrive later through callbacks. The saved preferences are the
 * shared state, so handlers write them before they refresh what depends on them.
 */
#include "game/menu/main_menu_manager.h"

#include <algorithm>
#include <string>

#include "engine/audio/audio_mixer.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/window/input.h"
#include "engine/ui/focus_navigation.h"
#include "game/ads/full_ads_manager.h"
#include "game/ads/rewarded_manager.h"
#include "game/extras/more_game.h"
#include "game/level/player/starting_message.h"
#include "game/menu/modes_locks_handler.h"
#include "game/menu/rotate_camera.h"
#include "game/menu/ui_login_7_day.h"
#include "game/menu/ui_manager.h"
#include "game/state/audio_control.h"
#include "game/state/game_manager.h"
#include "game/state/keys.h"
#include "game/state/prefs.h"
#include "game/state/settings_panel.h"
#include "game/ui/animation_popup.h"
#include "game/ui/scene_mood.h"

namespace velmora::game::menu {

namespace keys = state::keys;
using state::GameManager;
using state::Prefs;

namespace {

using engine::core::setActive;

void showInterstitial() {
  if (auto* full = ads::FullAdsManager::instance.get()) full->ShowFullAds();
}

}  // namespace

// The first menu to wake keeps the instance; a later one does not replace it while it is set.
void MainMenuManager::awake() {
  if (!instance) instance = this;
}

// ------------------------------------------------------------------ start-up

void MainMenuManager::start() {
  // Erasing comes before anything reads the preferences, so SetValues then sees a first run and
  // grants the starting coins again.
  if (eraseAll) Prefs::DeleteAll();
  level::StartingMessage::ForgetShownHint();
  // A level left while its car was driven hands the keys back to the menus.
  if (auto* focus = engine::ui::FocusNavigator::in(world())) focus->setEnabled(true);
  world().setTimeScale(1.0f);
  state::AudioControl::RestoreMasterVolume(world());
  // Has to run before the car notice below: it sets currentVehicle from the saved choice, and the
  // notice then replaces that with its own car.
  SetValues();

  GameManager* gm = GameManager::instance.get();
  const bool fromCarNotice = gm && gm->checkUnlockCar;
  if (fromCarNotice) {
    // Back from the in-game notice that a better car is needed: straight to the garage on it.
    gm->checkUnlockCar = false;
    setActive(modeSelection, false);
    setActive(MainMenuPanel, false);
    setActive(MainMenuCar, true);
    if (auto* more = extras::PopMoreGame::instance.get()) more->NextSceneMainMenu();
    // Changes only the car on display; the saved selection stays. SpawnShownCar further down picks
    // this number up.
    currentVehicle = gm->levelCarNoticeUnlock;
    EnableCameraScript();
  }
  if (UIManager* ui = UIManager::instance.get()) ui->UpdatePoints();
  CreateLevel();
  startSequence(showLoadingScene());
  SpawnShownCar();
  if (fromCarNotice) {
    CheckVehicle();
    if (UIManager* ui = UIManager::instance.get()) ui->ShowHandUnlockCar(6.0f);
  }
  if (Prefs::GetInt(keys::FIRST_TIME_POLICY, 0) == 0) {
    // Marked as seen when it is queued, so the welcome is queued only once per save.
    Prefs::SetInt(keys::FIRST_TIME_POLICY, 1);
    autoPopups_.open(thanksGiving.get(), [this] {
      setActive(thanksGiving, true);
      DisableCameraScript();  // the garage stays still while the notice is up
    });
  }
  // The desktop has no loading spinner to stop.
  SetupListCar();
  SetUpUnlockCar();
  // Comes after the welcome has been queued, so that the calendar takes its turn behind it.
  CheckLogin7Day();
  SetupTextWatchAdsUnlockCar();
}

void MainMenuManager::SetValues() {
  // On the first run sound is switched on and the coins are set to kFirstRunCoins. The control
  // scheme and the car are not written; the reads below fall back to 0 for both.
  if (Prefs::GetInt(keys::FIRST_TIME, 0) == 0) {
    Prefs::SetInt(keys::FIRST_TIME, 1);
    Prefs::SetInt(keys::SOUND_CONTROL, 1);
    Prefs::SetInt(keys::TOTAL_POINTS, kFirstRunCoins);
  }
  state::paintControlScheme(schemePictures(), Prefs::GetInt(keys::CONTROLS, 0));
  // The saved number is taken unchecked here; showCar brings it into the range of the car list
  // before it is used as an index.
  currentVehicle = Prefs::GetInt(keys::SELECTED_VEHICLE, 0);
  level::playRandomMusic(world(), BackGroundMusic.get(), listSoundBG);
  // Only 0 and 1 are applied; another saved value leaves the sound switch untouched.
  const int sound = Prefs::GetInt(keys::SOUND_CONTROL, 0);
  if (sound == 1 || sound == 0) applySound(sound == 1);
}

core::Sequence MainMenuManager::showLoadingScene() {
  setActive(LoadingPanel, true);
  co_await core::wait(TimetoWait);
  setActive(LoadingPanel, false);
}

void MainMenuManager::update() {
  autoPopups_.update();
  auto* input = world().service<engine::platform::Input>();
  auto* platform = world().service<engine::platform::Platform>();
  const bool android = platform && platform->isAndroid();
  // Active on Android and inactive elsewhere are the two wrong states, so the button is changed
  // only when it is in one of them.
  if (core::GameObject* quit = QuitButton.get(); quit && quit->activeSelf() == android) quit->setActive(!android);
  // On Android the release of either key opens the exit popup whatever is in front.
  if (input && android && (input->getKeyUp("back") || input->getKeyUp("escape"))) ShowPopExit();
  // On the desktop Escape asks to quit from the main panel alone, once no popup or panel with
  // its own way back is in front (their Escape closes them).
  if (input && !android && input->getKeyUp("escape")) {
    const auto* nav = engine::ui::FocusNavigator::in(world());
    const core::GameObject* main = MainMenuPanel.get();
    // The whole menu's own scope (the one holding the main panel) is not a panel in front.
    auto inFront = [main](const engine::ui::FocusScope* scope) {
      // Climbs from the main panel to the root. A scope met on the way encloses the panel and so
      // does not count as in front; a popup's scope beside the panel is never met and blocks the
      // question.
      for (const core::GameObject* o = main; o; o = o->parent())
        if (o == &scope->gameObject()) return false;
      return true;
    };
    const auto scopes = world().findAll<engine::ui::FocusScope>();
    // An Escape already used this frame to close something must not also ask to quit. Once the
    // exit popup is up the main panel is inactive, so another Escape does not ask again from here.
    if ((!nav || !nav->consumedCancelThisFrame()) && main && main->activeInHierarchy() &&
        std::none_of(scopes.begin(), scopes.end(), inFront))
      ShowPopExit();
  }
}

// ------------------------------------------------------------------ settings

state::ControlSchemePictures MainMenuManager::schemePictures() const {
  return {SteeringControlsIMG.get(), TiltControlsIMG.get(), ButtonsControlIMG.get(), colorSelect, colorUnSelect};
}

// Saves nothing, so start-up can apply the stored value with it. CheckSound is what ControlSound
// inverts on the next tap.
void MainMenuManager::applySound(bool on) {
  CheckSound = on;
  state::showSoundSwitch(on, ImgSoundOn, ImgSoundOff, BackGroundMusic.get(), ButtonClickSound.get(),
                         ButtonBackSound.get());
}

// The scheme numbers are 1 for steering, 2 for tilt and 0 for buttons; 0 is also what SetValues
// assumes when nothing is saved.
void MainMenuManager::SetSteeringControls() { state::chooseControlScheme(1, schemePictures()); }

void MainMenuManager::SettiltControls() { state::chooseControlScheme(2, schemePictures()); }

void MainMenuManager::SetButtonControls() { state::chooseControlScheme(0, schemePictures()); }

void MainMenuManager::ControlSound() {
  const bool on = !CheckSound;
  Prefs::SetInt(keys::SOUND_CONTROL, on ? 1 : 0);
  applySound(on);
}

// ------------------------------------------------------------------ panels and sounds

void MainMenuManager::ActivatePanel(core::GameObject* Panel) {
  if (Panel) Panel->setActive(true);
}

void MainMenuManager::DeactivatePanel(core::GameObject* Panel) {
  if (Panel) Panel->setActive(false);
}

void MainMenuManager::playButtonSound() {
  if (auto* s = ButtonClickSound.get()) s->play();
}

void MainMenuManager::playButtonBackSound() {
  if (auto* s = ButtonBackSound.get()) s->play();
}

void MainMenuManager::EnableCameraScript() {
  if (auto* cam = CameraScript.get()) cam->EnableTouch = true;
}

void MainMenuManager::DisableCameraScript() {
  if (auto* cam = CameraScript.get()) cam->EnableTouch = false;
}

void MainMenuManager::BackSceneStart() {
  playButtonBackSound();
  showInterstitial();
}

void MainMenuManager::BackSceneMenu() {
  EnableCameraScript();
  playButtonBackSound();
  showInterstitial();
}

void MainMenuManager::ShowPopLogin7D() {
  if (core::GameObject* pop = uiLogin7Day.get()) {
    pop->setActive(true);
    if (auto* anim = pop->getComponent<level::AnimationPopup>()) anim->Reset();
  }
}

void MainMenuManager::CheckLogin7Day() {
  // The button is hidden before the row is arranged, so that the layout is worked out without it.
  auto endCalendar = [this] {
    setActive(button7Day, false);
    upperPanelRow.arrange();
    setActive(uiLogin7Day, false);
  };
  if (UILogin7Day::GetCountDayLogin() > UILogin7Day::kDays) {
    endCalendar();
    return;
  }
  auto* platform = world().service<engine::platform::Platform>();
  // Without a platform service a default DateTime stands in for the local time.
  const bool claimed = UILogin7Day::CheckClaimedLogin(platform ? platform->localNow() : engine::platform::DateTime{});
  // The day count is read a second time, so if the check above has moved it past the last day, the
  // calendar ends now and not at the next start.
  if (UILogin7Day::GetCountDayLogin() > UILogin7Day::kDays) {
    endCalendar();
  } else if (!claimed) {
    // After the welcome, if it is up: popups that open by themselves come one at a time.
    autoPopups_.open(uiLogin7Day.get(), [this] { ShowPopLogin7D(); });
  }
}

// ------------------------------------------------------------------ modes

void MainMenuManager::MoveStuntMode() {
  setActive(LevelSelectionPanel, true);
  setActive(PopUnlockMode, false);
  setActive(modeSelection, false);
  // ChangeMode has its own numbers: 1 for derby, 2 for stunts and 3 for racing.
  if (UIManager* ui = UIManager::instance.get()) ui->ChangeMode(2);
  playButtonSound();
}

void MainMenuManager::WatchAdsUnlockDerbyMode() {
  ads::requestVideoFor(*this, [](MainMenuManager& m) { m.WatchAdsUnlockDerbyModeSuccess(); });
}

void MainMenuManager::WatchAdsUnlockDerbyModeSuccess() { openUnlockedMode(1, DerbyLevelSelectionPanel.get(), 1); }

void MainMenuManager::WatchAdsUnlockRacingMode() {
  ads::requestVideoFor(*this, [](MainMenuManager& m) { m.WatchAdsUnlockRacingModeSuccess(); });
}

void MainMenuManager::WatchAdsUnlockRacingModeSuccess() { openUnlockedMode(2, RaceLevelSelectionPanel.get(), 3); }

// The two numbers are separate scales: derby saves lock value 1 and changes to mode 1, while
// racing saves 2 and changes to mode 3. The lock value is stored before the locks are checked
// again.
void MainMenuManager::openUnlockedMode(int modeLocks, core::GameObject* levelList, int mode) {
  Prefs::SetInt(keys::MODE_LOCKS, modeLocks);
  if (auto* locks = ModesLocksHandler::instance.get()) locks->checkModesLocks();
  setActive(levelList, true);
  setActive(PopUnlockMode, false);
  setActive(modeSelection, false);
  if (UIManager* ui = UIManager::instance.get()) ui->ChangeMode(mode);
  playButtonSound();
}

// Here mode is a ModeLevel value, not a ChangeMode number. The race trial plays level 1 and the
// derby trial level 4; other values do nothing.
void MainMenuManager::ClickPlayTrial(int mode) {
  if (mode == static_cast<int>(state::ModeLevel::RaceMode)) {
    // The trial is a race: its HUD routes the lives by the mode, which a locked mode never got.
    if (GameManager* gm = GameManager::instance.get()) gm->currentMode = state::Mode::Racing;
    Prefs::SetInt(keys::CURRENT_LEVEL, 1);
    startLoading(kRaceTrialScene);
  } else if (mode == static_cast<int>(state::ModeLevel::DerbyMode)) {
    Prefs::SetInt(keys::CURRENT_LEVEL, 4);
    startLoading(kDerbyTrialScene);
  }
}

// ------------------------------------------------------------------ loading

void MainMenuManager::LoadScene() { startLoading(kStuntScene); }
void MainMenuManager::LoadRacingScene() { startLoading(kRaceScene); }
void MainMenuManager::LoadDerbygScene() { startLoading(kDerbyScene); }
void MainMenuManager::StartLoadingScene() { startSequence(showLoadingScene()); }
void MainMenuManager::Setvalues(int LevelNo) { Prefs::SetInt(keys::CURRENT_LEVEL, LevelNo); }

// The name is copied into a string because the sequence outlives this call, and a view could point
// at text that is gone once the wait is over.
void MainMenuManager::startLoading(std::string_view scene) { startSequence(loadingSequence(std::string(scene))); }

core::Sequence MainMenuManager::loadingSequence(std::string scene) {
  setActive(LoadingPanel, true);
  co_await core::wait(kLoadingSeconds);
  // On success the loading panel stays up until the new scene takes over; if the scene is missing,
  // launchScene takes the panel down.
  launchScene(scene, true);
}

// Returns whether the scene was found. If not, the player gets a notice and the loading panel is
// hidden, as it would otherwise keep covering the menu.
bool MainMenuManager::launchScene(std::string_view scene, bool async) {
  if (world().scenes().find(scene)) {
    if (async) {
      world().loadSceneAsync(scene);
    } else {
      world().loadScene(scene);
    }
    return true;
  }
  core::logWarn("menu: scene {} is not in this build", scene);
  if (auto* platform = world().service<engine::platform::Platform>()) platform->showNotice(notAvailableNotice(scene));
  setActive(LoadingPanel, false);
  return false;
}

std::string MainMenuManager::notAvailableNotice(std::string_view scene) {
  struct Entry {
    std::string_view scene, notice;
  };
  static constexpr Entry kNotices[] = {
      {kRaceScene, "Racing is not available yet"},
      {kDerbyScene, "Derby is not available yet"},
      {kRaceTrialScene, "The racing trial is not available yet"},
      {kDerbyTrialScene, "The derby trial is not available yet"},
      {kOnlineDerbyScene, "Online derby is not available yet"},
  };
  for (const Entry& e : kNotices) {
    if (e.scene == scene) return std::string(e.notice);
  }
  // A scene without an entry of its own is announced by its raw name.
  return std::string(scene) + " is not available yet";
}

// ------------------------------------------------------------------ exit

void MainMenuManager::ShowPopExit() {
  if (core::GameObject* exit = ExitPanel.get()) {
    exit->setActive(true);
    if (auto* anim = exit->getComponentInChildren<level::AnimationPopup>()) anim->Reset();
  }
  setActive(MainMenuPanel, false);
  setActive(upperPanel, false);
}

void MainMenuManager::ExitYesClick() { world().requestQuit(); }

// Brings back the two panels that ShowPopExit hid; the exit popup itself is not closed here.
void MainMenuManager::ExitNoClick() {
  setActive(MainMenuPanel, true);
  setActive(upperPanel, true);
}

// ------------------------------------------------------------------ coins

void MainMenuManager::WatchAdsGet200Coin(int number) {
  // The number is handed on to the coin effect alone; the amount paid is kVideoCoins whatever it
  // is.
  ads::requestVideoFor(*this, [number](MainMenuManager& m) { m.WatchAdsGet200CoinSuccess(number); });
}

void MainMenuManager::WatchAdsGet200CoinSuccess(int number) {
  // The coins are saved before the effect starts, so the balance does not depend on the animation
  // being finished or on a UIManager being there.
  Prefs::AddInt(keys::TOTAL_POINTS, kVideoCoins);
  if (UIManager* ui = UIManager::instance.get()) ui->StartEffect200Coin(number);
  if (GameManager* gm = GameManager::instance.get()) gm->IncreaseCountWatchAds();
}

// Pays at once, then starts the coin flight from posStart. The caller has to make sure that a
// reward is paid only once, as nothing here checks it.
void MainMenuManager::IncreaseTotalPoint(int point, glm::vec2 posStart) {
  Prefs::AddInt(keys::TOTAL_POINTS, point);
  if (UIManager* ui = UIManager::instance.get()) ui->StartEffectDailyMission(posStart, point);
}

}  // namespace velmora::game::menu
