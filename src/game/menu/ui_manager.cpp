/*
 * Runs the menu's coin display, big bonus timer, mission badge, popups and sky. Waking installs
 * two static hooks, one for mission checks and one for coin landings; starting fills the display
 * and the badge, and each update polls the bonus countdown and turns the sky. Coin effects only
 * animate: the saved total must already hold the payment when one begins, since the count-up works
 * backwards from it. Popups share one pair of open and close helpers, and the online derby entry
 * leaves its loading panel up until the no-internet popup is closed.
 */
#include "game/menu/ui_manager.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "game/ads/ads_manager.h"
#include "game/ads/rewarded_manager.h"
#include "game/extras/more_game.h"
#include "game/menu/daily_mission.h"
#include "game/menu/main_menu_manager.h"
#include "game/menu/pop_skybox.h"
#include "game/state/keys.h"
#include "game/state/prefs.h"
#include "game/ui/animation_popup.h"
#include "game/ui/canvas_position.h"
#include "game/ui/effect_up_score.h"
#include "game/ui/scene_mood.h"

namespace velmora::game::menu {

using state::GameManager;
using state::Mode;
using state::Prefs;

namespace {

using engine::core::setActive;

// Popups open at full size; the ones without an animation just appear.
void showPopup(const core::Ref<core::GameObject>& popup) {
  core::GameObject* p = popup.get();
  if (!p) return;
  p->setActive(true);
  if (auto* anim = p->getComponent<level::AnimationPopup>()) anim->Reset();
}

// A popup with an animation is not switched off here; HintAnimated is left to take it away. Only
// one without an animation is deactivated at once.
void closePopup(const core::Ref<core::GameObject>& popup) {
  core::GameObject* p = popup.get();
  if (!p) return;
  if (auto* anim = p->getComponent<level::AnimationPopup>()) {
    anim->HintAnimated();
  } else {
    p->setActive(false);
  }
}

// Minutes are not padded and never roll into hours: 125 gives "2:05" and 3600 gives "60:00".
// Negative input reads "0:00".
std::string countdownText(int seconds) {
  const int s = std::max(seconds, 0);
  const int sec = s % 60;
  return std::to_string(s / 60) + (sec < 10 ? ":0" : ":") + std::to_string(sec);
}

}  // namespace

void UIManager::awake() {
  if (!instance) instance = this;
  // The game state asks for a mission check after every counted video; the coin flights swell
  // the coin icon on landing. Both hooks live only while this menu does.
  core::Ref<UIManager> self(this);
  // The hooks are static and can be called after this menu is gone, so they hold a Ref and look it
  // up on each call instead of capturing a bare pointer.
  GameManager::missionCheck = [self] {
    if (auto* ui = self.get()) ui->StartCheckMission();
  };
  level::EffectCoin::onArrived = [self] {
    if (auto* ui = self.get()) ui->ScaleIconCoin();
  };
}

void UIManager::onDestroy() {
  // The registered menu reads empty once it is being removed; a live other one keeps its hooks.
  if (!instance || instance == this) {
    GameManager::missionCheck = nullptr;
    level::EffectCoin::onArrived = nullptr;
  }
}

void UIManager::start() {
  gameManager = GameManager::instance.get();
  if (auto* gm = gameManager.get()) gm->stateScene = state::StateScene::Menu;
  UpdatePoints();
  if (auto* b = btnBigBonus.get()) b->interactable = false;
  StartCheckMission();
  chooseSky();
}

void UIManager::update() {
  // Polling stops once the bonus is full; otherwise every frame would write the countdown over the
  // "Watch Now" text and start the animation again.
  if (!fillBigBonusFull) CheckFillBigBonus();
  RotateSkybox();
}

// ------------------------------------------------------------------ coins

void UIManager::UpdatePoints() {
  if (auto* t = TotalCoins.get()) t->text = std::to_string(Prefs::GetInt(state::keys::TOTAL_POINTS, 0));
}

void UIManager::onSavedValuesRestored() {
  // A count-up on its way to a total the store did not keep stops at the store's.
  level::showCount(TotalCoins, Prefs::GetInt(state::keys::TOTAL_POINTS, 0));
}

// `total` is the balance after the payment: with 5000 saved and 2000 just paid, the display counts
// from 3000 to 5000.
void UIManager::countUpTo(int total, int amount) { level::countUpText(TotalCoins, total, total - amount); }

void UIManager::StartEffect200Coin(int numberPos) {
  // The count-up covers what the video paid, so the display never jumps before it counts.
  countUpTo(Prefs::GetInt(state::keys::TOTAL_POINTS, 0), MainMenuManager::kVideoCoins);
  StartEffCoin(numberPos);
}

void UIManager::StartEffectCoin(int point) {
  countUpTo(Prefs::GetInt(state::keys::TOTAL_POINTS, 0), point);
  StartEffCoin(3);
}

void UIManager::StartEffectDailyMission(glm::vec2 pos, int point) {
  countUpTo(Prefs::GetInt(state::keys::TOTAL_POINTS, 0), point);
  StartEffCoinDailyMission(pos);
}

void UIManager::StartEffCoin(int number) {
  const ObjectRef* markers[] = {&posStartEffCoin1, &posStartEffCoin2, &posStartEffCoin3, &posStartEffCoin4};
  if (number < 1 || number > 4) return;  // no such start point: no coin flies
  core::GameObject* marker = markers[number - 1]->get();
  if (!marker) return;
  StartEffCoinDailyMission(level::hud_detail::canvasPosition(*marker).value_or(glm::vec2(0.0f)));
}

void UIManager::StartEffCoinDailyMission(glm::vec2 posStart) {
  core::GameObject* total = TotalCoins ? &TotalCoins->gameObject() : nullptr;
  startSequence(level::payoutFlight(effcoin, posStart, total, kCoinGapSeconds));
}

void UIManager::ScaleIconCoin() {
  core::GameObject* icon = posEndEffCoin.get();
  if (!icon) return;
  core::Ref<UIManager> self(this);
  core::TweenOptions options;
  options.onComplete = [self] {
    UIManager* ui = self.get();
    engine::ui::Text* total = ui ? ui->TotalCoins.get() : nullptr;
    if (total) ui->world().tweens().scale(total->gameObject(), glm::vec3(1.0f), kIconPulseSeconds);
  };
  world().tweens().scale(*icon, glm::vec3(1.2f), kIconPulseSeconds, options);
}

// ------------------------------------------------------------------ big bonus

void UIManager::CheckFillBigBonus() {
  GameManager* gm = gameManager.get();
  // Without a game manager nothing remains to wait for, so the bonus opens on the first check.
  const int remaining = gm ? gm->maxTimeBigBonus - gm->currentTimeBigBonus : 0;
  if (auto* t = txtCountDownBigBonus.get()) t->text = countdownText(remaining);
  if (remaining <= 0) BigBonusFull();
}

void UIManager::BigBonusFull() {
  fillBigBonusFull = true;
  if (auto* b = btnBigBonus.get()) b->interactable = true;
  if (auto* t = txtCountDownBigBonus.get()) t->text = kWatchNow;
  if (auto* a = animBigBonus.get()) a->play("BigBonusAnimation");
}

void UIManager::WatchAdsBigBonus() {
  ads::requestVideoFor(*this, [](UIManager& ui) { ui.GetBigBonusSuccess(); });
}

// Timer and flag are reset together: with the flag alone cleared, the next update would still find
// no time remaining and open the bonus again.
void UIManager::GetBigBonusSuccess() {
  GameManager* gm = gameManager.get();
  if (gm) gm->ResetTimeBigBonus();
  fillBigBonusFull = false;
  if (auto* b = btnBigBonus.get()) b->interactable = false;
  if (auto* a = animBigBonus.get()) a->play("IdleBigBonus");
  if (gm) gm->IncreaseCountWatchAds();
  // The coins are saved before any effect starts, so the balance does not depend on the animation
  // finishing. From 1500 the store goes to 3500 and the display counts up between the two.
  const int total = Prefs::AddInt(state::keys::TOTAL_POINTS, kBigBonusCoins);
  countUpTo(total, kBigBonusCoins);
  StartEffCoin(2);
}

// ------------------------------------------------------------------ daily missions

void UIManager::StartCheckMission() {
  // The count restarts from zero because this runs again after counted videos; without it,
  // missions already complete would be added twice. Missions whose reward was collected are left
  // out.
  countNotice = 0;
  for (int n = 0; n < static_cast<int>(mission.size()); ++n) {
    if (Prefs::GetInt(state::keys::indexed(state::keys::COLLECT_MISSION, n), 0) != 1) CheckMission(n);
  }
  SetUpButtonDailyMission();
}

void UIManager::CheckMission(int number) {
  GameManager* gm = gameManager.get();
  // The mission hook is installed on waking, so a check can come before start has filled
  // gameManager.
  if (!gm) gm = GameManager::instance.get();
  if (!gm) return;
  bool complete = false;
  if (number == 0) {
    // Mission 0 counts videos; mission n from 1 up compares wins with maxCountWin[n - 1]. With the
    // default goals 1, 3 and 5, four wins complete missions 1 and 2 but not 3. A number past the
    // list stays incomplete.
    complete = gm->countWatchAds >= maxCountAds;
  } else if (number >= 1 && number <= static_cast<int>(maxCountWin.size())) {
    complete = gm->countWinGame >= maxCountWin[static_cast<std::size_t>(number - 1)];
  }
  if (complete) ++countNotice;
}

void UIManager::SetUpButtonDailyMission() { SetUpButtonDailyMission(countNotice); }

void UIManager::SetUpButtonDailyMission(int notice) {
  setActive(noticeDailyMission, notice > 0);
  if (notice > 0) {
    if (auto* t = txtNoticeDailyMission.get()) t->text = std::to_string(notice);
  }
}

void UIManager::ShowDailyMission() {
  showPopup(popDailyMission);
  if (core::GameObject* p = popDailyMission.get()) {
    if (auto* missions = p->getComponent<DailyMission>()) missions->CallStart();
  }
}

// ------------------------------------------------------------------ unlock-car notice

void UIManager::ShowPopNotiUnlockCar(int levelCar) {
  showPopup(popNotiUnlockCar);
  // Kept until the notice is closed, when HintPopNotiUnlockCar hands it to the main menu.
  levelCarNoticeUnlock = levelCar;
}

void UIManager::HintPopNotiUnlockCar() {
  closePopup(popNotiUnlockCar);
  if (auto* more = extras::PopMoreGame::instance.get()) more->NextSceneMainMenu();
  MainMenuManager* menu = MainMenuManager::instance.get();
  if (menu) menu->EnableCameraScript();
  HintHandUnlockCar(4.0f);
  if (menu) menu->NextCarUnlockLV89(levelCarNoticeUnlock);
}

void UIManager::ShowHandUnlockCar(float time) { HintHandUnlockCar(time); }

// Shows the hand, then hides it after `time` seconds. The earlier sequence must be stopped first:
// with a 4 s call repeated after 3 s, the old timer would hide the hand 1 s into the new showing.
void UIManager::HintHandUnlockCar(float time) {
  stopSequence(handSequence_);
  setActive(handUnlockCar, true);
  // The menu and the delay are passed as parameters, which the coroutine keeps in its own frame;
  // captures would die with the temporary lambda before the wait ends.
  handSequence_ = startSequence([](UIManager* ui, float seconds) -> core::Sequence {
    co_await core::wait(seconds);
    setActive(ui->handUnlockCar, false);
  }(this, time));
}

// ------------------------------------------------------------------ popups

void UIManager::ShowPopSetting() { showPopup(popSetting); }

void UIManager::ShowPopSkybox() {
  showPopup(popSkybox);
  if (core::GameObject* p = popSkybox.get()) {
    if (auto* sky = p->getComponent<PopSkybox>()) sky->CallStart();
  }
}

void UIManager::HidePopSkybox() { closePopup(popSkybox); }

void UIManager::ClosePopInternet() {
  setActive(popInternet, false);
  // PlayDerByModeOnline leaves the loading panel up when there is no connection, so it is taken
  // down here.
  if (MainMenuManager* menu = MainMenuManager::instance.get()) setActive(menu->LoadingPanel, false);
}

// ------------------------------------------------------------------ mode and sky

void UIManager::ChangeMode(int mode) {
  GameManager* gm = GameManager::instance.get();
  Mode picked;
  switch (mode) {
    case 1:
      picked = Mode::Derby;
      break;
    case 2:
      picked = Mode::Stunts;
      break;
    case 3:
      picked = Mode::Racing;
      break;
    case 4:
      picked = Mode::Free;
      break;
    case 5:
      picked = Mode::DerbyOnline;
      break;
    default:
      // An unknown number leaves the current mode untouched.
      return;
  }
  if (gm) gm->currentMode = picked;
  // Only online derby launches from here; the other modes are just recorded.
  if (mode == 5) PlayDerByModeOnline();
}

void UIManager::PlayDerByModeOnline() {
  MainMenuManager* menu = MainMenuManager::instance.get();
  if (menu) setActive(menu->LoadingPanel, true);
  ads::AdsManager* adsManager = ads::AdsManager::Instance();
  if (adsManager && adsManager->GetInternet()) {
    if (menu) menu->launchScene(MainMenuManager::kOnlineDerbyScene, false);
    return;
  }
  setActive(popInternet, true);  // the loading panel stays up under it
}

void UIManager::chooseSky() {
  // When no sky is picked, the current one is kept.
  if (auto sky = level::pickUnlockedSky(world(), Skyboxes)) currentSkybox = sky;
}

void UIManager::RotateSkybox() {
  if (Rotateskybox) level::turnSky(world(), currentSkybox, skyboxRotationSpeed);
}

}  // namespace velmora::game::menu
