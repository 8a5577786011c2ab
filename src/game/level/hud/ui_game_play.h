#pragma once
// The HUD of every play scene: the level's lives, the coins of this run, the coin flights of
// pick-ups and reward payouts, and the small in-level popups (life offer, out of lives, rate,
// unlock-car notice, screen crack). Its life operations go back to the run of the mode picked in
// the menu (the global currentMode), found as the LifeHandler of that mode; runs without lives
// offer none, and the operations then stop at the HUD.
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/resources.h"
#include "engine/core/run_statics.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/state/enums.h"
#include "game/ui/effect_coin.h"
#include "game/ui/rate_popup_host.h"

namespace velmora::game::level {

// What a run with lives offers the HUD's life operations; the HUD calls the one whose lifeMode
// equals the global currentMode, so a new mode plugs in without a change here.
class LifeHandler {
 public:
  virtual ~LifeHandler() = default;
  // The currentMode under which the HUD routes to this manager.
  virtual state::Mode lifeMode() const = 0;
  // A respawn found no lives left: stop the timer, hide the controls, freeze the car, time scale 0.
  virtual void LifeLost() = 0;
  // The extra-life video was watched: controls back, timer on, car released, respawn.
  virtual void ExtraLifeSuccess() = 0;
  // The player gave up on the out-of-lives panel: the level fails.
  virtual void LevelFailLives() = 0;
};

class UIGamePlay : public RatePopupHost {
  VELMORA_COMPONENT(UIGamePlay)

 public:
  int currentLives = 0;                                        // lives left; MaxLives at start
  engine::core::Ref<engine::ui::Text> text_Lives;              // life display
  int pointsGamePlay = 0;                                      // coins collected in this run
  int pointPlus = 50;                                          // value of one coin
  engine::core::Ref<engine::ui::Text> textPointsGamePlay;      // run coin display (has an EffectUpScore)
  ObjectRef coinAnimUI;                                        // the coin picture that flies on a pick-up
  ObjectRef posStartAnimCoin, posMidAnimCoin, posEndAnimCoin;  // markers of its flight on the canvas
  std::vector<engine::core::Ref<EffectCoin>> effcoin;          // the coins of a reward payout
  std::vector<ObjectRef> posStartEffCoin;                      // payout start markers: 0 plain reward, 1 video reward
  engine::core::Ref<engine::ui::Text> TotalCoins;              // the saved coin total (has an EffectUpScore)
  ObjectRef popLives;                                          // out-of-lives panel, with a TimeFinished countdown
  ObjectRef popLiveButton;                                     // offer of a life by video on a reset with no lives
  ObjectRef popNotiUnlockCar;                                  // unlock-car notice
  int levelCarNoticeUnlock = 0;                                // the car the notice names
  ObjectRef effCrack;                                          // screen-crack overlay, optional

  VELMORA_FIELDS(currentLives, text_Lives, pointsGamePlay, pointPlus, textPointsGamePlay, coinAnimUI, posStartAnimCoin,
                 posMidAnimCoin, posEndAnimCoin, effcoin, posStartEffCoin, TotalCoins, popLives, popLiveButton, popRate,
                 Rate, Rate_success, textRate, textEpRate, _Star, popNotiUnlockCar, levelCarNoticeUnlock, effCrack)

  // The scene's HUD; the first one created wins, and it reads empty once its scene is gone.
  static inline engine::core::Ref<UIGamePlay> instance;
  VELMORA_RUN_STATIC(instance, nullptr);

  // --- lives
  void SetTextLives(int number);  // text_Lives shows number
  bool CheckLife() const;         // lives left (currentLives > 0)
  void MinusLife();               // one life less, displayed
  void LifeLost();                // out-of-lives panel and its countdown; the mode manager freezes the run
  void ExtraLifeBTN();            // offers 6 lives for a rewarded video
  void ExtraLifeSuccess();        // the video's reward: +6 lives, panels closed, the manager respawns
  void LevelFail();               // gives up on the out-of-lives panel
  void ShowPopupLiveButton();     // reset asked with no lives: time scale 0 and the life offer
  void HintPopupGetLive();        // closes the life offer, time scale 1

  // --- coins
  void EarnCoinGameplay();                       // a coin was picked up: +pointPlus and its flight
  void EffectCoinReward(int number, int point);  // point coins were just saved: count-up and payout from start `number`
  void StartEffCoinReward(int number);           // the payout flight from posStartEffCoin[number]

  // --- popups
  void CallEffCrack();                      // crack overlay for 2 s of game time
  void ShowPopNotiUnlockCar(int levelCar);  // unlock-car notice naming levelCar
  void HintPopNotiUnlockCar();              // the notice's button: to the garage on that car
  void ShowAdsGamePlay();                   // an interstitial

  static constexpr float kCoinHalfFlightSeconds = 0.5f;
  static constexpr float kPayoutCoinGapSeconds = 0.05f;
  static constexpr float kCrackSeconds = 2.0f;
  static constexpr int kExtraLives = 6;
  // What the player gets from the video: the respawn that follows it spends one of the six.
  static constexpr int kExtraLivesKept = kExtraLives - 1;

 protected:
  void awake() override;
  void start() override;
  // A reward whose save failed: the coin total shows what the store kept.
  void onSavedValuesRestored() override;

 private:
  LifeHandler* lifeHandler() const;  // the mode manager for currentMode, or nullptr
};

}  // namespace velmora::game::level
