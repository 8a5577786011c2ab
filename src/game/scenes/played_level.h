#pragma once
// The level a run plays, read and checked before anything of the scene exists. A damaged file
// refuses the run: nothing is built, the player is told and the game goes back to the menu. Every
// mode's scene loads its level through here, so a new mode writes only its file's loader.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "game/level/builders/car_template.h"
#include "game/level/data/load_result.h"
#include "game/state/keys.h"
#include "game/state/prefs.h"

namespace velmora::game::scenes {

// The played level's number and record, and every car file (each good or refused on its own).
template <typename Record>
struct PlayedLevel {
  int played = 1;
  Record level;
  std::vector<level::LoadResult<level::CarData>> cars;
};

// How a mode's run names its level when it refuses one: in the log ("race level 3 refused: ...")
// and to the player ("Race 3 could not be loaded.").
struct RefusalNames {
  const char* log;
  const char* notice;
};

// The saved current level, or `fixedLevel` when above 0; outside 1..count, level 1, which is the
// level the manager plays then.
inline int playedLevelNumber(int count, int fixedLevel = 0) {
  const int played = fixedLevel > 0 ? fixedLevel : state::Prefs::GetInt(state::keys::CURRENT_LEVEL, 0);
  return played < 1 || played > count ? 1 : played;
}

// The played level of a mode with `count` files, read by `load(number)` (a LoadResult), with the
// car files; nothing when the level file is damaged, which is logged and told to the player.
template <typename Load>
auto loadPlayedLevel(engine::core::World& world, int count, RefusalNames names, Load&& load, int fixedLevel = 0)
    -> std::optional<PlayedLevel<std::decay_t<decltype(*load(1))>>> {
  PlayedLevel<std::decay_t<decltype(*load(1))>> data;
  data.played = playedLevelNumber(count, fixedLevel);
  auto loaded = load(data.played);
  if (!loaded) {
    engine::core::logError("{} {} refused: {}", names.log, data.played, loaded.error);
    if (auto* platform = world.service<engine::platform::Platform>())
      platform->showNotice(std::string(names.notice) + " " + std::to_string(data.played) + " could not be loaded.");
    return std::nullopt;
  }
  data.level = std::move(*loaded.value);
  data.cars = level::loadCarFiles(world.resources().root());
  return data;
}

}  // namespace velmora::game::scenes
