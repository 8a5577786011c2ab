#include "game/state/game_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "game/state/prefs.h"

namespace velmora::game::state {

namespace core = engine::core;

const std::array<std::string_view, 43> GameManager::COUTRY_CODES = {
    "za", "sa", "us", "by", "bj", "es", "cn", "hk", "dk", "be", "us", "ee", "fu", "fi", "fr",
    "de", "us", "il", "hu", "is", "id", "it", "jp", "kr", "lv", "lt", "no", "pl", "pt", "ro",
    "ru", "sp", "sk", "si", "es", "se", "th", "tr", "ua", "vn", "cn", "cn", "us"};

void GameManager::awake() {
  if (GameManager* existing = instance.get(); existing && existing != this) {
    // A later copy (one that came with a scene) removes itself before it does anything.
    duplicate_ = true;
    world().destroy(gameObject());
    return;
  }
  instance = this;
  world().dontDestroyOnLoad(gameObject());
}

void GameManager::start() {
  if (duplicate_) return;
  // The game never saves negative coins; a store edited by hand may hold them.
  if (const int coins = Prefs::GetInt(keys::TOTAL_POINTS, 0); coins < 0) {
    core::logWarn("coins: the saved {} is read as 0", coins);
    Prefs::SetInt(keys::TOTAL_POINTS, 0);
  }
  countWatchAds = Prefs::GetInt(CountWatchAds, 0);
  countWinGame = Prefs::GetInt(CountWinGame, 0);

  auto* platform = world().service<engine::platform::Platform>();
  const engine::platform::DateTime now = platform ? platform->utcNow() : engine::platform::DateTime{};
  const int savedYear = Prefs::GetInt(Year, 0);
  const int savedDay = Prefs::GetInt(Day, 0);
  // The year comes first, so 1 January after 31 December still resets; a clock set back does not.
  if (savedYear < now.year) {
    ResetTimeDailyMission();
    Prefs::SetInt(Day, now.dayOfYear);
    Prefs::SetInt(Year, now.year);
  } else if (savedYear == now.year && savedDay < now.dayOfYear) {
    ResetTimeDailyMission();
    Prefs::SetInt(Day, now.dayOfYear);
  } else if (engine::platform::dayNumber(savedYear, savedDay) >
             engine::platform::dayNumber(now.year, now.dayOfYear) + 1) {
    // A date saved more than a day ahead came from a clock that was wrong (a start in 9999 would
    // hold the missions for good): it comes back to today without a reset, so the missions
    // reset at the next real date. A clock set back a day changes nothing.
    core::logWarn("daily missions: saved day {} of {} is ahead of today ({} of {}); moved back to today", savedDay,
                  savedYear, now.dayOfYear, now.year);
    Prefs::SetInt(Day, now.dayOfYear);
    Prefs::SetInt(Year, now.year);
  }

  bigBonusCountdown_ = startSequence(CountDownTimeBigBonus());

  if (Prefs::GetInt(RandomStartGame, 0) == 0) Prefs::SetInt(RandomStartGame, world().random().range(1, 3));

  YourCountry = ToCountryCode(platform ? platform->systemLanguage() : 42);
  core::logInfo("YourCountry : {}", YourCountry);

  listNameAICar.clear();
  const std::string names = world().resources().loadText("NameCar").value_or("");
  // Split at every comma with no trimming: empty pieces stay, as the list is written.
  std::size_t from = 0;
  for (;;) {
    std::size_t comma = names.find(',', from);
    listNameAICar.push_back(names.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  core::logInfo("count :{}", listNameAICar.size());
}

core::Sequence GameManager::CountDownTimeBigBonus() {
  // Both fields are read again after every one-second wait, so a change to either takes effect
  // while the countdown runs. From 0 to 120 it takes 120 waits.
  while (currentTimeBigBonus < maxTimeBigBonus) {
    co_await core::wait(1.0f);
    currentTimeBigBonus += 1;
  }
}

std::string GameManager::ToCountryCode(int language) const {
  // Index 42 is the last entry, "us"; -1 or 43 therefore gives "us" instead of reading outside the
  // table.
  if (language < 0 || language >= static_cast<int>(COUTRY_CODES.size())) language = 42;
  return std::string(COUTRY_CODES[static_cast<std::size_t>(language)]);
}

// The code "fr" looks for "Flags/fr_64"; a code with no such picture gets the us flag.
core::Sprite GameManager::flagSprite(std::string_view code) const {
  const std::string path = "Flags/" + std::string(code) + "_64";
  if (world().resources().exists(path)) return core::Sprite{path};
  core::logInfo("null");
  return core::Sprite{"Flags/us_64"};
}

core::Sprite GameManager::GetYouSprite() const { return flagSprite(YourCountry); }

core::Sprite GameManager::GetRandomSprite() {
  // The draw is over table entries, not distinct codes, so "us", listed four times, has 4 chances
  // in 43.
  const int language = world().random().range(0, static_cast<int>(COUTRY_CODES.size()));
  return flagSprite(COUTRY_CODES[static_cast<std::size_t>(language)]);
}

std::string GameManager::GetRandomName() {
  // Before start fills the list there is no valid index to draw.
  if (listNameAICar.empty()) return {};
  return listNameAICar[static_cast<std::size_t>(world().random().range(0, static_cast<int>(listNameAICar.size())))];
}

void GameManager::IncreaseCountWatchAds() {
  countWatchAds = saturatingAdd(countWatchAds, 1);
  Prefs::SetInt(CountWatchAds, countWatchAds);
  // Called after the new count is stored, so the check sees it. The hook may be unset, and calling
  // an empty std::function throws.
  if (missionCheck) missionCheck();
}

void GameManager::IncreaseCountWinGame() {
  countWinGame = saturatingAdd(countWinGame, 1);
  Prefs::SetInt(CountWinGame, countWinGame);
}

void GameManager::ResetTimeBigBonus() {
  currentTimeBigBonus = 0;
  // A countdown still running would count twice as fast beside the new one.
  stopSequence(bigBonusCountdown_);
  bigBonusCountdown_ = startSequence(CountDownTimeBigBonus());
}

void GameManager::ResetTimeDailyMission() {
  // The fields are cleared along with the saved counts because the next increase writes field + 1
  // back; a stale field would restore the old count.
  countWatchAds = 0;
  countWinGame = 0;
  Prefs::SetInt(CountWatchAds, 0);
  Prefs::SetInt(CountWinGame, 0);
  for (int i = 0; i < keys::kMissionCount; ++i) Prefs::SetInt(keys::indexed(CollectMission, i), 0);
}

}  // namespace velmora::game::state
