#pragma once
// The daily-mission popup: four missions a day (one rewarded video; 1, 3 and 5 levels won in
// any mode), each paying its coins once per day. The popup recomputes everything each time it
// opens; the counters live in the game state and the collected flags in the saved store.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/resources.h"
#include "engine/core/run_statics.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace velmora::game::menu {

class DailyMission : public engine::core::Component {
  VELMORA_COMPONENT(DailyMission)

 public:
  using ObjectRef = engine::core::Ref<engine::core::GameObject>;
  using ButtonRef = engine::core::Ref<engine::ui::Button>;
  using TextRef = engine::core::Ref<engine::ui::Text>;
  using ImageRef = engine::core::Ref<engine::ui::Image>;

  std::vector<ObjectRef> mission;        // the rows, by mission number 0..3
  ButtonRef btnCollectAds;               // collect button of mission 0
  std::vector<ButtonRef> btnCollectWin;  // collect buttons of missions 1..3 (index mission - 1)
  TextRef txtCountAds;                   // progress of mission 0
  std::vector<TextRef> txtCountWin;      // progress of missions 1..3 (index mission - 1)
  std::vector<TextRef> txtReaward;       // reward by mission number; the coin flight starts here
  ImageRef imgCollectAds;                // collect button images: mission 0 ...
  std::vector<ImageRef> imgCollectWin;   // ... and missions 1..3 (index mission - 1)
  ImageRef popMissAds;                   // row backgrounds, same indexing
  std::vector<ImageRef> popMissWin;
  engine::core::Sprite btnCollect;  // the collect button once the mission is done
  engine::core::Sprite popSuccess;  // the row background once the mission is done
  int maxCountAds = 1;
  std::vector<int> maxCountWin{1, 3, 5};
  std::vector<int> reward{200, 200, 300, 400};
  int countNotice = 0;  // done, not yet collected, while the popup is open

  VELMORA_FIELDS(mission, txtReaward, maxCountAds, maxCountWin, reward, countNotice)

  static inline engine::core::Ref<DailyMission> instance;
  VELMORA_RUN_STATIC(instance, nullptr);

  // Fills the popup from today's counters and collected flags (UIManager.ShowDailyMission).
  void CallStart();
  // Progress, collect button and row look of mission `number`; other numbers do nothing.
  void SetUpMission(int number);
  // The collect buttons: pays mission `number` once today, with the coin flight from its reward.
  void CollectMission(int number);
  // The close button: the menu's badge shows what is left to collect.
  void Close();

 protected:
  void awake() override;

 private:
  int missionCount() const;
};

}  // namespace velmora::game::menu
