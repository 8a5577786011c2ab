/*
 * Fills the daily mission rows and pays out their rewards. CallStart hides the rows already
 * collected and passes the others to SetUpMission, which compares progress with the target and
 * counts finished missions in countNotice. CollectMission takes one off that count, and Close
 * hands what is left to the menu's button, so CallStart must run before either.
 */
#include "game/menu/daily_mission.h"

#include <string>

#include "game/menu/ui_manager.h"
#include "game/state/game_manager.h"
#include "game/state/keys.h"
#include "game/state/prefs.h"
#include "game/ui/canvas_position.h"

namespace velmora::game::menu {

namespace keys = state::keys;
using state::Prefs;

namespace {

// Gives null for an index outside the list, so lists of different lengths can share one mission
// number.
template <typename T>
T* at(const std::vector<engine::core::Ref<T>>& list, int i) {
  return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)].get() : nullptr;
}

bool collectedToday(int number) { return Prefs::GetInt(keys::indexed(keys::COLLECT_MISSION, number), 0) == 1; }

}  // namespace

void DailyMission::awake() {
  if (!instance) instance = this;
}

int DailyMission::missionCount() const { return static_cast<int>(mission.size()); }

void DailyMission::CallStart() {
  // SetUpMission adds to this count, so without the reset a second call would count the same
  // finished missions twice.
  countNotice = 0;
  for (int n = 0; n < static_cast<int>(txtReaward.size()) && n < static_cast<int>(reward.size()); ++n) {
    if (auto* t = at(txtReaward, n)) t->text = std::to_string(reward[static_cast<std::size_t>(n)]);
  }
  for (int n = 0; n < missionCount(); ++n) {
    engine::core::GameObject* row = at(mission, n);
    if (collectedToday(n)) {
      if (row) row->setActive(false);
      continue;
    }
    if (row) row->setActive(true);
    SetUpMission(n);
  }
}

// Mission 0 counts watched videos; mission n from 1 up counts wins against maxCountWin[n - 1], so
// mission 3 reads entry 2. The saved counts serve only while there is no GameManager.
void DailyMission::SetUpMission(int number) {
  state::GameManager* gm = state::GameManager::instance.get();
  const int videos = gm ? gm->countWatchAds : Prefs::GetInt(keys::COUNT_WATCH_ADS, 0);
  const int wins = gm ? gm->countWinGame : Prefs::GetInt(keys::COUNT_WIN_GAME, 0);
  int count = 0, target = 0;
  engine::ui::Text* progress = nullptr;
  engine::ui::Button* collect = nullptr;
  engine::ui::Image* collectImage = nullptr;
  engine::ui::Image* rowImage = nullptr;
  if (number == 0) {
    count = videos;
    target = maxCountAds;
    progress = txtCountAds.get();
    collect = btnCollectAds.get();
    collectImage = imgCollectAds.get();
    rowImage = popMissAds.get();
  } else if (number >= 1 && number <= static_cast<int>(maxCountWin.size())) {
    const int i = number - 1;
    count = wins;
    target = maxCountWin[static_cast<std::size_t>(i)];
    progress = at(txtCountWin, i);
    collect = at(btnCollectWin, i);
    collectImage = at(imgCollectWin, i);
    rowImage = at(popMissWin, i);
  } else {
    return;
  }
  // Reaching the target is enough: with a target of 5, a count of 4 shows "4" and locks the
  // button, while 5 goes on to unlock it.
  if (count < target) {
    if (progress) progress->text = std::to_string(count);
    if (collect) collect->interactable = false;
    return;
  }
  // Wins beyond the target still read as the target: "5/5", never "7/5".
  if (progress) progress->text = std::to_string(target);
  if (collect) collect->interactable = true;
  if (collectImage) collectImage->sprite = btnCollect;
  if (rowImage) rowImage->sprite = popSuccess;
  countNotice += 1;
}

void DailyMission::CollectMission(int number) {
  // A collected mission returns here, so a second press neither pays again nor lowers countNotice
  // twice.
  if (number < 0 || number >= static_cast<int>(reward.size()) || collectedToday(number)) return;
  // Where the coins start, read before the row goes away with its reward text.
  glm::vec2 from{0.0f};
  // The effect starts from (0, 0) when the reward text or its canvas position is not there.
  if (auto* t = at(txtReaward, number)) from = level::hud_detail::canvasPosition(t->gameObject()).value_or(from);
  countNotice -= 1;
  if (auto* row = at(mission, number)) row->setActive(false);
  Prefs::SetInt(keys::indexed(keys::COLLECT_MISSION, number), 1);
  const int amount = reward[static_cast<std::size_t>(number)];
  Prefs::AddInt(keys::TOTAL_POINTS, amount);
  if (UIManager* ui = UIManager::instance.get()) ui->StartEffectDailyMission(from, amount);
}

void DailyMission::Close() {
  if (UIManager* ui = UIManager::instance.get()) ui->SetUpButtonDailyMission(countNotice);
}

}  // namespace velmora::game::menu
