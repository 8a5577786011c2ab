#pragma once
// One button of a level list: playable, locked, or offering itself for one rewarded video. A
// tap on a playable one writes the level and starts its mode's scene, past the car gates of
// stunt levels 8 and 9 and the rate gate of level 4.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/state/enums.h"
#include "game/state/medal_times.h"

namespace velmora::game::menu {

class LevelPrefab : public engine::core::Component {
  VELMORA_COMPONENT(LevelPrefab)

 public:
  state::ModeLevel modeLevel = state::ModeLevel::StuntMode;  // setting of the template
  int level = 0;                                             // 1-based
  state::StateLevel stateLevel = state::StateLevel::Lock;
  engine::core::Ref<engine::ui::Text> txtLevel;
  engine::core::Ref<engine::core::GameObject> imgLock, imgWatchAds;
  engine::core::Ref<engine::ui::Text> txtBest;           // the level's best time, under the number
  engine::core::Ref<engine::ui::Text> txtHealth;         // a derby arena's: the health left in its fastest win
  engine::core::Ref<engine::core::GameObject> imgMedal;  // the medal won: a disc of its colour with its letter

  VELMORA_FIELDS(modeLevel, level, stateLevel, txtLevel, imgLock, imgWatchAds)

  void CallStart(int level);
  void SetUp();
  void ClickLevel();
  void ShowAdsUnlock();
  void Success();

 private:
  bool carGateStops() const;
  void showRecord();
};

// The mode whose records a list shows (Stunts, Racing, Derby).
state::Mode recordMode(state::ModeLevel mode);
// Medals won in a list against medals possible (three a level that has medal times).
struct MedalCount {
  int won = 0, possible = 0;
};
MedalCount countMedals(state::ModeLevel mode, const std::vector<state::MedalTimes>& times);

// The saved progress key of a list ("UnlockedLevels", "UnlockedRaceLevels", "UnlockedDerbyLevels").
std::string_view progressKey(state::ModeLevel mode);

}  // namespace velmora::game::menu
