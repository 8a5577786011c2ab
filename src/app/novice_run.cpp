/*
 * Drives one level with a bot at the wheel of the player's car and reports how it went. The
 * command parses MODE:LEVEL:CAR, checks it against the assets, then opens a scratch session and
 * calls runNoviceBot. That picks the stunt or race driver and hands it a callback, which turns the
 * bot on for the player object it is given. Both drivers' results are folded into one NoviceRun,
 * whose finished flag becomes the command's result.
 */
#include "app/novice_run.h"

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>

#include <spdlog/fmt/fmt.h>

#include "app/level_drive.h"
#include "app/scratch_session.h"
#include "engine/vehicle/novice_bot.h"
#include "game/level/data/car_data.h"
#include "game/level/data/level_data.h"
#include "game/level/data/race_level_data.h"
#include "game/race/race_mode_igm.h"
#include "game/stunt/ingame_manager.h"

namespace velmora::app {

namespace {

// The road's middle of the level played now: the level's own line (its checkpoints, along the
// arcs of its banked turns, then the finish), not a racing line.
engine::core::GameObject* roadMiddle() {
  // A race manager with no played level falls through to the stunt manager, so its mere existence
  // does not hide a stunt level.
  if (auto* m = game::race::RaceModeIGM::instance.get())
    if (auto* data = m->playedLevel()) return data->autopilotPath.get();
  if (auto* m = game::level::IngameManager::instance.get())
    if (auto* data = m->playedLevel()) return data->autopilotPath.get();
  return nullptr;
}

}  // namespace

bool setNoviceBot(engine::core::GameObject& player, bool on) {
  auto* bot = player.getComponent<engine::vehicle::NoviceBot>();
  if (!on) {
    // The component stays on the car, only disabled, so a later switch-on reuses it. A car without
    // a bot counts as switched off already.
    if (bot) bot->setEnabled(false);
    return true;
  }
  // Looked up before a bot is added, so a failed call leaves the car unchanged.
  engine::core::GameObject* middle = roadMiddle();
  if (!middle) return false;
  if (!bot) bot = &player.addComponent<engine::vehicle::NoviceBot>();
  bot->setEnabled(true);
  bot->setPath(middle);
  return true;
}

NoviceRun runNoviceBot(Session& session, LevelMode mode, int level, int car) {
  const TakeWheel novice = [](engine::core::World&, engine::core::GameObject& player) {
    return setNoviceBot(player, true);
  };
  NoviceRun out;
  if (mode == LevelMode::Stunt) {
    const StuntDrive r = driveStuntLevel(session, level, car, novice);
    out.finished = out.won = r.finished;
    out.seconds = r.seconds;
    out.livesUsed = r.livesUsed;
    out.coins = r.coins;
  } else {
    const RaceDrive r = driveRaceLevel(session, level, car, &novice);
    out.won = std::string(r.outcome) == "won";
    // A race ending in "lost" still crossed the line: finished is true, won false. Other outcomes
    // leave both false.
    out.finished = out.won || std::string(r.outcome) == "lost";
    out.seconds = r.playerSeconds;
    out.livesUsed = r.livesUsed;
  }
  return out;
}

bool runNoviceBotCommand(const AppOptions& options, const std::string& request, std::ostream& out) {
  char mode[8] = {};
  int level = 0, car = -1;
  char tail = 0;
  // The trailing %c catches leftovers: "stunt:1:0" converts three items and passes, "stunt:1:0x"
  // converts four and is refused. The width 7 leaves room for the terminator in mode.
  const bool parsed = std::sscanf(request.c_str(), "%7[a-z]:%d:%d%c", mode, &level, &car, &tail) == 3;
  const std::string m = mode;
  if (!parsed || (m != "stunt" && m != "race") || level < 1 || car < 0 || car > 99) {
    out << "velmora: --novice-bot wants MODE:LEVEL:CAR, MODE stunt or race (e.g. stunt:1:0), not '" << request << "'\n";
    return false;
  }
  const int levels =
      m == "stunt" ? game::level::stuntLevelCount(options.assetsDir) : game::level::raceLevelCount(options.assetsDir);
  if (level > levels) {
    out << fmt::format("velmora: --novice-bot: there are {} {} levels, not {}\n", levels, m, level);
    return false;
  }
  if (!std::filesystem::exists(game::level::carPath(options.assetsDir, car))) {
    out << fmt::format("velmora: --novice-bot: no car {} ({} not found)\n", car,
                       game::level::carPath(options.assetsDir, car).string());
    return false;
  }
  return inScratchSession(options, out, [&](Session& session, const AppOptions&) {
    const NoviceRun r = runNoviceBot(session, m == "stunt" ? LevelMode::Stunt : LevelMode::Race, level, car);
    out << fmt::format(
        "novice bot, {} level {} car {}: {} in {:.1f} s, {} lives used, {} coins\n", m, level, car,
        r.won ? (m == "race" ? "won" : "finished") : (r.finished ? "finished, not first" : "not finished"), r.seconds,
        r.livesUsed, r.coins);
    // A race finished behind an opponent is still a success here.
    return r.finished;
  });
}

}  // namespace velmora::app
