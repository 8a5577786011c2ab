/*
 * Keeps the lives and coins of a run on screen. Running out of lives, winning extra ones and
 * giving up are handled in two steps: the HUD changes its own count and panels, then passes the
 * event to the LifeHandler of the current mode, if there is one. A picked-up coin enters the run
 * total at once, and its flight only delays the text. Callbacks that run later hold a Ref to the
 * HUD and check it, because the scene may be gone by then. The saved coin total is only read here,
 * never written.
 */
#include "game/level/hud/ui_game_play.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "game/ads/full_ads_manager.h"
#include "game/ads/rewarded_manager.h"
#include "game/level/panels/time_finished.h"
#include "game/state/game_manager.h"
#include "game/state/keys.h"
#include "game/state/prefs.h"
#include "game/ui/animation_popup.h"
#include "game/ui/canvas_position.h"
#include "game/ui/effect_up_score.h"

namespace velmora::game::level {

namespace core = engine::core;
using state::GameManager;
using state::Mode;
using state::Prefs;

namespace {

// The mode picked in the menu; a scene run without the game state counts as not picked yet.
Mode currentMode() {
  GameManager* gm = GameManager::instance.get();
  return gm ? gm->currentMode : Mode::Derby;
}

using core::setActive;

}  // namespace

void UIGamePlay::awake() {
  if (!instance) instance = this;
}

void UIGamePlay::start() {
  if (GameManager* gm = GameManager::instance.get()) gm->stateScene = state::StateScene::GamePlay;
  if (auto* t = textPointsGamePlay.get()) t->text = "00";
  setActive(effCrack, false);
  currentLives = GameManager::MaxLives;
  // The count is set in every mode, but the life text is written only when a LifeHandler matches;
  // otherwise it keeps what the scene gave it.
  if (lifeHandler()) SetTextLives(currentLives);
}

// The run whose mode is the one picked in the menu; runs without lives offer no LifeHandler, and
// a mode not picked yet (Derby before any pick) finds none either.
LifeHandler* UIGamePlay::lifeHandler() const {
  const Mode mode = currentMode();
  // Searched anew on each call and not cached; the first handler whose mode matches wins.
  for (LifeHandler* handler : world().findAll<LifeHandler>()) {
    if (handler->lifeMode() == mode) return handler;
  }
  return nullptr;
}

void UIGamePlay::SetTextLives(int number) {
  if (auto* t = text_Lives.get()) t->text = std::to_string(number);
}

bool UIGamePlay::CheckLife() const { return currentLives > 0; }

// PlayerScript::Respawn calls this only after the car has been moved and while lives are above 0.
// The last life takes the count from 1 to 0, and the next respawn then goes to LifeLost.
void UIGamePlay::MinusLife() {
  --currentLives;
  SetTextLives(currentLives);
}

void UIGamePlay::LifeLost() {
  if (auto* panel = popLives.get()) {
    // The panel has to be shown before CallStart. Its countdown runs on real time, so it goes on
    // after the handler has frozen the run.
    panel->setActive(true);
    if (auto* countdown = panel->getComponentInChildren<TimeFinished>()) countdown->CallStart();
  }
  if (LifeHandler* handler = lifeHandler()) handler->LifeLost();
}

void UIGamePlay::ExtraLifeBTN() {
  auto* rewarded = ads::RewardedManager::instance.get();
  if (!rewarded) return;
  // The HUD may be gone with its scene by the time a video ends.
  core::Ref<UIGamePlay> self(this);
  rewarded->ShowRewardedVideoAds([self] {
    if (auto* hud = self.get()) hud->ExtraLifeSuccess();
  });
}

void UIGamePlay::ExtraLifeSuccess() {
  // Time runs again before the handler respawns the car. Both panels are closed, whichever of them
  // led to the video. From 0 lives the count becomes 6 here, before the respawn that follows.
  world().setTimeScale(1.0f);
  currentLives += kExtraLives;
  SetTextLives(currentLives);
  setActive(popLives, false);
  setActive(popLiveButton, false);
  if (LifeHandler* handler = lifeHandler()) handler->ExtraLifeSuccess();
}

void UIGamePlay::LevelFail() {
  setActive(popLives, false);
  if (LifeHandler* handler = lifeHandler()) handler->LevelFailLives();
}

void UIGamePlay::ShowPopupLiveButton() {
  world().setTimeScale(0.0f);
  setActive(popLiveButton, true);
}

void UIGamePlay::HintPopupGetLive() {
  world().setTimeScale(1.0f);
  setActive(popLiveButton, false);
}

void UIGamePlay::EarnCoinGameplay() {
  // Added before any flight, so the total does not depend on the animation. With coins of 50, a
  // second pick-up during the first flight makes it 100, and both arrivals then count from 50 to
  // 100.
  pointsGamePlay = state::saturatingAdd(pointsGamePlay, pointPlus);
  core::GameObject* coin = coinAnimUI.get();
  core::Ref<UIGamePlay> self(this);
  auto arrive = [self] {
    UIGamePlay* hud = self.get();
    if (!hud) return;
    setActive(hud->coinAnimUI, false);
    // Read at arrival: with two coins in flight each count-up ends on the run's whole total.
    countUpText(hud->textPointsGamePlay, hud->pointsGamePlay, hud->pointsGamePlay - hud->pointPlus);
  };
  // Gives no position for an empty marker as well as for one that has no place on the canvas; one
  // missing position is enough to skip the flight.
  auto at = [](const ObjectRef& marker) {
    core::GameObject* m = marker.get();
    return m ? hud_detail::canvasPosition(*m) : std::nullopt;
  };
  const auto start = at(posStartAnimCoin), mid = at(posMidAnimCoin), end = at(posEndAnimCoin);
  if (!coin || !start || !mid || !end) {
    // A scene without the flight still shows the new total.
    arrive();
    return;
  }
  hud_detail::setCanvasPosition(*coin, *start);
  coin->setActive(true);
  const glm::vec2 endAt = *end;
  // The second leg starts from the completion of the first, 0.5 s each, so the text changes one
  // second after the pick-up. HUD and coin are looked up again in between, since either may have
  // gone.
  hud_detail::flyTo(*coin, *mid, kCoinHalfFlightSeconds, [self, endAt, arrive] {
    UIGamePlay* hud = self.get();
    core::GameObject* c = hud ? hud->coinAnimUI.get() : nullptr;
    if (!c) return;
    hud_detail::flyTo(*c, endAt, kCoinHalfFlightSeconds, arrive);
  });
}

void UIGamePlay::onSavedValuesRestored() { showCount(TotalCoins, Prefs::GetInt(state::keys::TOTAL_POINTS, 0)); }

// The reward is already in the saved total, so the count-up starts at the total less the reward:
// with 1200 saved and a point of 200 it runs from 1000 to 1200.
void UIGamePlay::EffectCoinReward(int number, int point) {
  const int total = Prefs::GetInt(state::keys::TOTAL_POINTS, 0);
  countUpText(TotalCoins, total, total - point);
  StartEffCoinReward(number);
}

void UIGamePlay::StartEffCoinReward(int number) {
  // Without payout coins there is nothing to fly and no warning; a number outside the marker list,
  // or an empty marker, is logged and skipped. The count-up of the total has already begun in
  // either case.
  if (effcoin.empty()) return;
  core::GameObject* marker =
      number >= 0 && number < static_cast<int>(posStartEffCoin.size()) ? posStartEffCoin[number].get() : nullptr;
  if (!marker) {
    core::logWarn("UIGamePlay: no payout start point {}", number);
    return;
  }
  const glm::vec2 start = hud_detail::canvasPosition(*marker).value_or(glm::vec2(0.0f));
  core::GameObject* total = TotalCoins ? &TotalCoins->gameObject() : nullptr;
  startSequence(payoutFlight(effcoin, start, total, kPayoutCoinGapSeconds));
}

void UIGamePlay::CallEffCrack() {
  core::GameObject* crack = effCrack.get();
  if (!crack) return;
  crack->setActive(true);
  core::Ref<UIGamePlay> self(this);
  invoke("HideEffCrack", kCrackSeconds, [self] {
    if (auto* hud = self.get()) setActive(hud->effCrack, false);
  });
}

void UIGamePlay::ShowPopNotiUnlockCar(int levelCar) {
  setActive(popNotiUnlockCar, true);
  levelCarNoticeUnlock = levelCar;
}

void UIGamePlay::HintPopNotiUnlockCar() {
  // Handed over before the load, because this HUD and the number it keeps go with the scene.
  if (GameManager* gm = GameManager::instance.get()) {
    gm->checkUnlockCar = true;
    gm->levelCarNoticeUnlock = levelCarNoticeUnlock;
  }
  world().loadScene(1);
}

void UIGamePlay::ShowAdsGamePlay() {
  if (auto* full = ads::FullAdsManager::instance.get()) full->ShowFullAds();
}

}  // namespace velmora::game::level
