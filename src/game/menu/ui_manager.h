#pragma once
// The menu's second controller: the coin display and its effects, coins for a video, the big
// bonus and its countdown, the daily-mission badge, the rate popup, the unlock-car notice with
// its hand, the settings and skybox popups, the menu's sky and the online-derby entry.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/run_statics.h"
#include "engine/render/material.h"
#include "engine/ui/animation_states.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/state/game_manager.h"
#include "game/ui/effect_coin.h"
#include "game/ui/rate_popup_host.h"

namespace velmora::game::menu {

namespace core = engine::core;

class UIManager : public level::RatePopupHost {
  VELMORA_COMPONENT(UIManager)

 public:
  core::Ref<state::GameManager> gameManager;
  core::Ref<engine::ui::Text> TotalCoins;  // coin display; landing point of flying coins
  std::vector<core::Ref<level::EffectCoin>> effcoin;
  ObjectRef posStartEffCoin1, posStartEffCoin2, posStartEffCoin3, posStartEffCoin4;
  ObjectRef posEndEffCoin;  // the coin icon that swells on a landing
  core::Ref<engine::ui::Button> btnBigBonus;
  core::Ref<engine::ui::Text> txtCountDownBigBonus;
  core::Ref<engine::ui::AnimationStates> animBigBonus;
  bool fillBigBonusFull = false;
  std::vector<ObjectRef> mission;  // one per daily mission; only its length is used
  int countNotice = 0;
  int maxCountAds = 1;
  std::vector<int> maxCountWin{1, 3, 5};
  ObjectRef noticeDailyMission;
  core::Ref<engine::ui::Text> txtNoticeDailyMission;
  ObjectRef popDailyMission;
  ObjectRef popNotiUnlockCar;
  int levelCarNoticeUnlock = 0;
  ObjectRef handUnlockCar;
  ObjectRef popSetting, popSkybox, popInternet;
  std::vector<engine::render::SharedMaterial> Skyboxes;
  engine::render::SharedMaterial currentSkybox;
  bool Rotateskybox = true;
  float skyboxRotationSpeed = 1.0f;

  VELMORA_FIELDS(TotalCoins, effcoin, posEndEffCoin, txtCountDownBigBonus, fillBigBonusFull, mission, countNotice,
                 maxCountAds, maxCountWin, noticeDailyMission, txtNoticeDailyMission, popDailyMission, popRate, Rate,
                 Rate_success, textRate, textEpRate, _Star, popNotiUnlockCar, levelCarNoticeUnlock, handUnlockCar,
                 popSetting, popSkybox, popInternet, Rotateskybox, skyboxRotationSpeed)

  static inline core::Ref<UIManager> instance;
  VELMORA_RUN_STATIC(instance, nullptr);

  // --- coins
  void UpdatePoints();
  void StartEffect200Coin(int numberPos);
  void StartEffectCoin(int point);
  void StartEffectDailyMission(glm::vec2 pos, int point);
  void StartEffCoin(int number);
  void StartEffCoinDailyMission(glm::vec2 posStart);
  void ScaleIconCoin();

  // --- big bonus
  void CheckFillBigBonus();
  void BigBonusFull();
  void WatchAdsBigBonus();
  void GetBigBonusSuccess();

  // --- daily missions
  void StartCheckMission();
  void CheckMission(int number);
  void SetUpButtonDailyMission();
  void SetUpButtonDailyMission(int notice);
  void ShowDailyMission();

  // --- unlock-car notice
  void ShowPopNotiUnlockCar(int levelCar);
  void HintPopNotiUnlockCar();
  void ShowHandUnlockCar(float time);
  void HintHandUnlockCar(float time);

  // --- popups
  void ShowPopSetting();
  void ShowPopSkybox();
  void HidePopSkybox();
  void ClosePopInternet();

  // --- mode and sky
  void ChangeMode(int mode);
  void PlayDerByModeOnline();
  void RotateSkybox();

  static constexpr int kBigBonusCoins = 2000;
  static constexpr float kCoinGapSeconds = 0.05f;
  static constexpr float kIconPulseSeconds = 0.05f;
  static constexpr const char* kWatchNow = "Watch Now";

 protected:
  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;
  void onSavedValuesRestored() override;

 private:
  core::Sequence coinFlight(std::optional<glm::vec2> from, ObjectRef startMarker);
  void countUpTo(int total, int amount);
  void chooseSky();
  core::SequenceHandle handSequence_;
};

}  // namespace velmora::game::menu
