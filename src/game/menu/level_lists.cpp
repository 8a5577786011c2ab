// The three level lists of the menu: built from the level-button templates at every start of
// the menu, refreshed after a video unlock; the fixed grids that older layouts carry.
#include <string>

#include "game/menu/level_prefab.h"
#include "game/menu/main_menu_manager.h"
#include "game/state/prefs.h"

namespace velmora::game::menu {

using state::ModeLevel;

namespace {

// Button n stands at index n - 1 of the list; UnlockNextLevel relies on this order. A count of 0
// leaves the list empty.
void buildList(core::World& world, const core::Template& prefab, const core::Ref<core::GameObject>& parent, int count,
               std::vector<core::Ref<core::GameObject>>& list) {
  list.clear();
  for (int n = 1; n <= count; ++n) {
    core::GameObject& button = world.instantiate(prefab, {}, {1, 0, 0, 0}, parent.get());
    button.setName(prefab.name + std::to_string(n));  // "LevelStunt1": scripts reach levels by name
    // The name has to be set by now, because CallStart builds the names of the record texts from
    // it.
    if (auto* level = button.getComponent<LevelPrefab>()) level->CallStart(n);
    list.emplace_back(&button);
  }
}

}  // namespace

void MainMenuManager::CreateLevel() {
  buildList(world(), levelStuntsPrefab, levelStuntsParent, countLevelStunts, ListLevelStunts);
  buildList(world(), levelRacePrefab, levelRaceParent, countLevelRace, ListLevelRace);
  buildList(world(), levelDerbyPrefab, levelDerbyParent, countLevelDerby, ListLevelDerby);
}

// The 1-based number of the level just unlocked doubles as the 0-based index of the one after it.
// After level 3 is unlocked, index 3 holds the button of level 4, whose SetUp reads the new
// progress and turns it from locked to offering a video.
void MainMenuManager::UnlockNextLevel(ModeLevel mode, int level) {
  const std::vector<ObjectRef>* list = nullptr;
  switch (mode) {
    case ModeLevel::StuntMode:
      list = &ListLevelStunts;
      break;
    case ModeLevel::RaceMode:
      list = &ListLevelRace;
      break;
    case ModeLevel::DerbyMode:
      list = &ListLevelDerby;
      break;
  }
  // Unlocking the last level gives an index equal to the list size: there is no next button to
  // refresh.
  if (!list || level < 0 || level >= static_cast<int>(list->size())) return;
  if (core::GameObject* next = (*list)[static_cast<std::size_t>(level)].get()) {
    if (auto* button = next->getComponent<LevelPrefab>()) button->SetUp();
  }
}

void MainMenuManager::CheckLockLevels() {
  struct Grid {
    ModeLevel mode;
    std::vector<core::Ref<engine::ui::Button>>& buttons;
    std::vector<ObjectRef>& locks;
  };
  Grid grids[] = {{ModeLevel::StuntMode, LevelBTNs, Locks},
                  {ModeLevel::RaceMode, RaceLevelBTNs, RaceLocks},
                  {ModeLevel::DerbyMode, DerbyLevelBTNs, DerbyLocks}};
  for (Grid& grid : grids) {
    const int open = state::Prefs::GetInt(progressKey(grid.mode), 0);
    // These grids are indexed by the level number itself, and entries 0 and 1 are left as they
    // are. With progress 4, entries 2, 3 and 4 become clickable and lose their locks, and entry 4
    // gets the currentLevel picture. Progress below 2 changes nothing.
    for (int i = 2; i <= open; ++i) {
      const auto at = static_cast<std::size_t>(i);
      if (at < grid.buttons.size()) {
        if (auto* b = grid.buttons[at].get()) {
          b->interactable = true;
          if (i == open) {
            if (auto* img = b->gameObject().getComponent<engine::ui::Image>()) img->sprite = currentLevel;
          }
        }
      }
      if (at < grid.locks.size()) {
        if (auto* lock = grid.locks[at].get()) lock->setActive(false);
      }
    }
  }
}

}  // namespace velmora::game::menu
