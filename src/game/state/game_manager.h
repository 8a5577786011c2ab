#pragma once
// The global game state: created once at start-up, kept across every scene. It holds what lives
// only while the game runs (today's counters, the big-bonus countdown, the mode picked in the
// menu, the unlock-car hand-off, the player's flag code and the opponent names) and owns the
// daily reset. Most saved keys are also named here through static fields.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/resources.h"
#include "engine/core/run_statics.h"
#include "game/state/enums.h"
#include "game/state/keys.h"

namespace velmora::game::state {

class GameManager : public engine::core::Component {
  VELMORA_COMPONENT(GameManager)

 public:
  int countWatchAds = 0;
  int countWinGame = 0;
  int maxTimeBigBonus = 120;
  int currentTimeBigBonus = 0;
  bool checkUnlockCar = false;
  int levelCarNoticeUnlock = 0;
  Mode currentMode = Mode::Derby;
  StateScene stateScene = StateScene::Menu;
  std::string YourCountry;
  std::vector<std::string> listNameAICar;

  VELMORA_FIELDS(countWatchAds, countWinGame, maxTimeBigBonus, currentTimeBigBonus, checkUnlockCar,
                 levelCarNoticeUnlock, currentMode, stateScene, YourCountry, listNameAICar)

  static inline engine::core::Ref<GameManager> instance;
  VELMORA_RUN_STATIC(instance, nullptr);

  // Key names held by the game state, as the rest of the game refers to them.
  static constexpr std::string_view TutShow = keys::TUTO_SHOW;
  static constexpr std::string_view TotalPoint = keys::TOTAL_POINTS;
  static constexpr std::string_view Car0 = "car0", Car1 = "car1", Car2 = "car2", Car3 = "car3", Car4 = "car4",
                                    Car5 = "car5", Car6 = "car6", Car7 = "car7", Car8 = "car8", Car9 = "car9",
                                    Car10 = "car10", Car11 = "car11", Car12 = "car12", Car13 = "car13", Car14 = "car14",
                                    Car15 = "car15", Car16 = "car16", Car17 = "car17";
  static constexpr std::string_view CountAdsUnlockCar = keys::COUNT_ADS_UNLOCK_CAR;
  static constexpr std::string_view Skybox = keys::SKYBOX;
  static constexpr std::string_view CurrentLevel = keys::CURRENT_LEVEL;
  static constexpr std::string_view HighLevelStunt = keys::UNLOCKED_LEVELS;
  static constexpr std::string_view HighLevelRace = keys::UNLOCKED_RACE_LEVELS;
  static constexpr std::string_view HighLevelDerby = keys::UNLOCKED_DERBY_LEVELS;
  static constexpr std::string_view ModeLocks = keys::MODE_LOCKS;
  static constexpr std::string_view Day = keys::LAST_DAY;
  static constexpr std::string_view Year = keys::LAST_YEAR;
  static constexpr std::string_view CountWatchAds = keys::COUNT_WATCH_ADS;
  static constexpr std::string_view CountWinGame = keys::COUNT_WIN_GAME;
  static constexpr std::string_view CollectMission = keys::COLLECT_MISSION;
  static constexpr std::string_view RandomStartGame = keys::RANDOM_START_GAME;
  static constexpr std::string_view KeyStar = keys::KEY_STAR;
  static constexpr std::string_view KeyEpRateStar = keys::KEY_EP_RATE_STAR;

  static constexpr int MaxLives = 5;            // lives at the start of a stunt or race level
  static constexpr float TimeWarning = 170.0f;  // seconds left when the online arena starts closing

  // Flag-picture code by system language number (0-42); codes are picture names.
  static const std::array<std::string_view, 43> COUTRY_CODES;

  std::string ToCountryCode(int language) const;
  engine::core::Sprite GetYouSprite() const;
  engine::core::Sprite GetRandomSprite();
  std::string GetRandomName();
  void IncreaseCountWatchAds();
  void IncreaseCountWinGame();
  void ResetTimeBigBonus();
  void ResetTimeDailyMission();

  // The menu's reward panel hangs its mission check here (it lives above the game state).
  static inline std::function<void()> missionCheck;
  VELMORA_RUN_STATIC(missionCheck, nullptr);

 protected:
  void awake() override;
  void start() override;

 private:
  engine::core::Sequence CountDownTimeBigBonus();
  engine::core::Sprite flagSprite(std::string_view code) const;

  bool duplicate_ = false;
  engine::core::SequenceHandle bigBonusCountdown_;
};

}  // namespace velmora::game::state
