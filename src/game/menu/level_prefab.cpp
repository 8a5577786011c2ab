/*
 * Drives one button of a level list from the saved progress of its mode. CallStart numbers the
 * button and hands over to SetUp, which derives the state that both the record display and
 * ClickLevel depend on. A tap either asks for a video or passes the gates and has the menu load
 * the scene; a finished video raises the progress, then refreshes this button and the next. The
 * free functions map a list's mode to its progress key and records, and add up its medals.
 */
#include "game/menu/level_prefab.h"

#include <string>

#include "game/ads/full_ads_manager.h"
#include "game/ads/rewarded_manager.h"
#include "game/menu/main_menu_manager.h"
#include "game/menu/modes_locks_handler.h"
#include "game/menu/ui_manager.h"
#include "game/state/keys.h"
#include "game/state/prefs.h"
#include "game/state/records.h"

namespace velmora::game::menu {

namespace keys = state::keys;
using state::ModeLevel;
using state::Prefs;
using state::StateLevel;

namespace {
// Car 0 gets no special treatment here, unlike in the garage; the gates ask only about cars 2 to
// 6.
bool owned(int car) { return Prefs::GetInt(keys::indexed(keys::CAR_PREFIX, car), 0) != 0; }
bool ownsAnyOf(int first, int last) {
  for (int car = first; car <= last; ++car) {
    if (owned(car)) return true;
  }
  return false;
}
using engine::core::setActive;
}  // namespace

std::string_view progressKey(ModeLevel mode) {
  switch (mode) {
    case ModeLevel::RaceMode:
      return keys::UNLOCKED_RACE_LEVELS;
    case ModeLevel::DerbyMode:
      return keys::UNLOCKED_DERBY_LEVELS;
    case ModeLevel::StuntMode:
      break;
  }
  return keys::UNLOCKED_LEVELS;
}

// Expects the button to carry its final name already, since the record texts take it as their
// suffix.
void LevelPrefab::CallStart(int levelNumber) {
  level = levelNumber;
  // Named after their button ("txtBest@LevelStunt3"), so that scripts reach each level's record.
  const std::string suffix = "@" + gameObject().name();
  if (auto* t = txtBest.get()) t->gameObject().setName("txtBest" + suffix);
  if (auto* t = txtHealth.get()) t->gameObject().setName("txtHealth" + suffix);
  if (auto* disc = imgMedal.get()) {
    disc->setName("imgMedal" + suffix);
    if (auto* letter = disc->getComponentInChildren<engine::ui::Text>(true))
      letter->gameObject().setName("txtMedal" + suffix);
  }
  if (auto* t = txtLevel.get()) t->text = std::to_string(level);
  SetUp();
}

void LevelPrefab::SetUp() {
  // The default of 1 keeps level 1 playable on a fresh save. With progress 3, levels 1 to 3 are
  // playable, level 4 offers a video and level 5 onwards is locked.
  const int open = Prefs::GetInt(progressKey(modeLevel), 1);
  if (level <= open) {
    stateLevel = StateLevel::Unlock;
  } else if (level == open + 1) {
    stateLevel = StateLevel::WatchAds;
  } else {
    stateLevel = StateLevel::Lock;
  }
  if (auto* t = txtLevel.get()) t->gameObject().setActive(stateLevel != StateLevel::WatchAds);
  setActive(imgLock, stateLevel == StateLevel::Lock);
  setActive(imgWatchAds, stateLevel == StateLevel::WatchAds);
  // Comes last because it reads the stateLevel chosen above.
  showRecord();
}

state::Mode recordMode(ModeLevel mode) {
  switch (mode) {
    case ModeLevel::RaceMode:
      return state::Mode::Racing;
    case ModeLevel::DerbyMode:
      return state::Mode::Derby;
    case ModeLevel::StuntMode:
      break;
  }
  return state::Mode::Stunts;
}

namespace {
// The mode's numeric value picks the list and level - 1 the entry. With no menu, no list for the
// mode or a level out of range, the result is a default MedalTimes.
state::MedalTimes medalTimesOf(ModeLevel mode, int level) {
  MainMenuManager* menu = MainMenuManager::instance.get();
  const auto at = static_cast<std::size_t>(mode);
  if (!menu || at >= menu->levelMedalTimes.size()) return {};
  const auto& list = menu->levelMedalTimes[at];
  return level >= 1 && level <= static_cast<int>(list.size()) ? list[static_cast<std::size_t>(level - 1)]
                                                              : state::MedalTimes{};
}

// Each medal has its colour and its letter, so that no one needs to tell the colours apart.
glm::vec4 medalColour(state::Medal medal) {
  switch (medal) {
    case state::Medal::Gold:
      return {1.0f, 0.78f, 0.15f, 1.0f};
    case state::Medal::Silver:
      return {0.78f, 0.8f, 0.86f, 1.0f};
    case state::Medal::Bronze:
      return {0.8f, 0.5f, 0.25f, 1.0f};
    case state::Medal::None:
      break;
  }
  return {0, 0, 0, 0};
}
}  // namespace

// An open level shows its best time and the medal that time earned.
void LevelPrefab::showRecord() {
  // A level that is not open counts as having no time, so 0 hides its time and health texts.
  const int best = stateLevel == StateLevel::Unlock ? state::bestTimeCentis(recordMode(modeLevel), level) : 0;
  if (auto* t = txtBest.get()) {
    t->gameObject().setActive(best > 0);
    t->text = best > 0 ? state::formatRaceTime(best) : "";
  }
  if (auto* t = txtHealth.get()) {
    const bool shown = best > 0 && modeLevel == ModeLevel::DerbyMode;
    t->gameObject().setActive(shown);
    t->text =
        shown
            ? std::to_string(Prefs::GetInt(keys::indexed(state::record_keys::BEST_WIN_DERBY_HEALTH, level), 0)) + " HP"
            : "";
  }
  const state::Medal medal = state::medalFor(best, medalTimesOf(modeLevel, level));
  setActive(imgMedal, medal != state::Medal::None);
  if (engine::core::GameObject* disc = imgMedal.get()) {
    if (auto* image = disc->getComponent<engine::ui::Image>()) image->color = medalColour(medal);
    for (auto* letter : disc->getComponentsInChildren<engine::ui::Text>(true)) letter->text = state::medalLetter(medal);
  }
}

// The medal's numeric value is what gets added to won, so the sum depends on the values of the
// Medal enum staying in step with the 3 added to possible. A level without known times counts on
// neither side but keeps its place in the numbering.
MedalCount countMedals(ModeLevel mode, const std::vector<state::MedalTimes>& times) {
  MedalCount c;
  for (std::size_t i = 0; i < times.size(); ++i) {
    if (!times[i].known()) continue;
    c.possible += 3;
    c.won +=
        static_cast<int>(state::medalFor(state::bestTimeCentis(recordMode(mode), static_cast<int>(i) + 1), times[i]));
  }
  return c;
}

// Stunt levels 8 and 9 ask for a stronger car than the first ones; the notice names the car.
bool LevelPrefab::carGateStops() const {
  // True means the tap must go no further, even if there is no UIManager to show the notice.
  // Owning car 2 but none of 3 to 6 passes level 8 and is stopped at level 9, where the notice
  // gets car 3.
  if (modeLevel != ModeLevel::StuntMode || (level != 8 && level != 9)) return false;
  const bool passes = level == 9 ? ownsAnyOf(3, 6) : ownsAnyOf(2, 6);
  if (passes) return false;
  if (UIManager* ui = UIManager::instance.get()) ui->ShowPopNotiUnlockCar(level == 9 ? 3 : 2);
  return true;
}

void LevelPrefab::ClickLevel() {
  if (stateLevel == StateLevel::WatchAds) {
    ShowAdsUnlock();
    return;
  }
  if (stateLevel != StateLevel::Unlock) return;
  // Saved ahead of both gates, so a tap that one of them stops still leaves this level as the
  // current one.
  Prefs::SetInt(keys::CURRENT_LEVEL, level);
  if (carGateStops()) return;
  const bool gateLevel = level == 4;
  // Applies to level 4 of whichever mode the button belongs to, and only while both saved values
  // match. The tap then ends here without loading a scene.
  if (gateLevel && Prefs::GetInt(keys::KEY_EP_RATE_STAR, 0) == 0 && Prefs::GetInt(keys::RANDOM_START_GAME, 0) == 1) {
    if (UIManager* ui = UIManager::instance.get()) ui->ShowPopRateUs(true);
    return;
  }
  if (auto* full = ads::FullAdsManager::instance.get()) full->ShowFullAds();
  MainMenuManager* menu = MainMenuManager::instance.get();
  if (!menu) return;
  switch (modeLevel) {
    case ModeLevel::StuntMode:
      menu->LoadScene();
      break;
    case ModeLevel::RaceMode:
      menu->LoadRacingScene();
      break;
    case ModeLevel::DerbyMode:
      menu->LoadDerbygScene();
      break;
  }
}

void LevelPrefab::ShowAdsUnlock() {
  ads::requestVideoFor(*this, [](LevelPrefab& button) { button.Success(); });
}

// The progress must be saved first, since both refreshes read it. If level 4 was on offer at
// progress 3, saving 4 makes this button playable, and the call with 4 lets level 5 offer a video.
void LevelPrefab::Success() {
  Prefs::SetInt(progressKey(modeLevel), level);
  SetUp();
  if (MainMenuManager* menu = MainMenuManager::instance.get()) menu->UnlockNextLevel(modeLevel, level);
  if (ModesLocksHandler* locks = ModesLocksHandler::instance.get()) locks->checkModesLocks();
}

}  // namespace velmora::game::menu
