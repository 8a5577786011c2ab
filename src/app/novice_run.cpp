#include "app/novice_run.h"

#include <cstdio>
#include <ostream>
#include <string>

#include <spdlog/fmt/fmt.h>

#include "app/level_drive.h"
#include "app/scratch_session.h"
#include "engine/vehicle/novice_bot.h"
#include "game/level/run/ingame_manager.h"
#include "game/race/race_mode_igm.h"

namespace velmora::app {

namespace {

// The bot reads the road's middle from the level's own line (its checkpoints, along the arcs of
// its banked turns, then the finish), not from a racing line.
TakeWheel noviceOn(LevelMode mode) {
  return [mode](engine::core::World&, engine::core::GameObject& player) {
    engine::core::GameObject* middle = nullptr;
    if (mode == LevelMode::Stunt) {
      if (auto* m = game::level::IngameManager::instance.get())
        if (auto* data = m->playedLevel()) middle = data->autopilotPath.get();
    } else if (auto* m = game::race::RaceModeIGM::instance.get()) {
      if (auto* data = m->playedLevel()) middle = data->autopilotPath.get();
    }
    if (!middle) return false;
    player.addComponent<engine::vehicle::NoviceBot>().setPath(middle);
    return true;
  };
}

}  // namespace

NoviceRun runNoviceBot(Session& session, LevelMode mode, int level, int car) {
  const TakeWheel novice = noviceOn(mode);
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
    out.finished = out.won || std::string(r.outcome) == "lost";
    out.seconds = r.playerSeconds;
    out.livesUsed = r.livesUsed;
  }
  return out;
}

bool runNoviceBotCommand(const AppOptions& options, const std::string& spec, std::ostream& out) {
  char mode[8] = {};
  int level = 0, car = -1;
  char tail = 0;
  const bool parsed = std::sscanf(spec.c_str(), "%7[a-z]:%d:%d%c", mode, &level, &car, &tail) == 3;
  const std::string m = mode;
  if (!parsed || (m != "stunt" && m != "race") || level < 1 || level > 99 || car < 0 || car > 99) {
    out << "velmora: --novice-bot wants MODE:LEVEL:CAR, MODE stunt or race (e.g. stunt:1:0), not '" << spec << "'\n";
    return false;
  }
  return inScratchSession(options, out, [&](Session& session, const AppOptions&) {
    const NoviceRun r = runNoviceBot(session, m == "stunt" ? LevelMode::Stunt : LevelMode::Race, level, car);
    out << fmt::format("novice bot, {} level {} car {}: {} in {:.1f} s, {} lives used, {} coins\n", m, level, car,
                       r.won ? (m == "race" ? "won" : "finished") : (r.finished ? "finished, not first" : "not finished"),
                       r.seconds, r.livesUsed, r.coins);
    return r.finished;
  });
}

}  // namespace velmora::app
