#include "app/stunt_table.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>

#include <spdlog/fmt/fmt.h>

#include "app/level_drive.h"
#include "app/novice_run.h"
#include "app/scratch_session.h"
#include "app/script.h"
#include "engine/core/log.h"
#include "engine/vehicle/autopilot.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/keyboard_bot.h"
#include "game/level/data/level_data.h"
#include "game/level/hud/ui_game_play.h"
#include "game/state/game_manager.h"
#include "game/stunt/ingame_manager.h"

namespace velmora::app {

namespace {

// Who drives: the computer driver, the keyboard bot (a person's keys and reaction time) or the
// novice bot (a new player: never brakes, later on the keys).
enum class Pilot { Autopilot, Keys, Novice };

struct Run {
  int level, car;
  Pilot pilot = Pilot::Autopilot;
};

constexpr int kCarCount = 18;
// The keyboard bot proves the first levels a new player meets, in the car they start with.
constexpr int kKeysLastLevel = 5;
// The novice bot holds the first three, losing at most one life on each.
constexpr int kNoviceLastLevel = 3;
constexpr int kNoviceMaxLivesUsed = 1;

const char* pilotName(Pilot p) { return p == Pilot::Keys ? "keys" : (p == Pilot::Novice ? "novice" : "autopilot"); }

// The cars the game slows on purpose from a level on (an old car that can no longer keep up, to
// send the player to the garage): those pairs are not expected to finish.
bool slowedOnPurpose(int level, int car) {
  return (car == 0 && level >= 4) || (car == 1 && level >= 6) || (car == 2 && level >= 8);
}

StuntDrive drive(Session& session, const Run& run) {
  if (run.pilot == Pilot::Novice) {
    const NoviceRun n = runNoviceBot(session, LevelMode::Stunt, run.level, run.car);
    return {n.finished, n.seconds, n.coins, n.livesUsed};
  }
  const TakeWheel keys = [](engine::core::World&, engine::core::GameObject& player) {
    return startKeyboardBot(player);
  };
  return driveStuntLevel(session, run.level, run.car, run.pilot == Pilot::Keys ? keys : autopilotDriver());
}

}  // namespace

bool runStuntDemo(const AppOptions& options, std::ostream& out) {
  return inScratchSession(options, out, [&out](Session& session, const AppOptions&) {
    out << "velmora: the autopilot drives stunt level 1 with car 0...\n";
    out.flush();
    const StuntDrive r = drive(session, {1, 0});
    out << fmt::format("stunt level 1: {} in {:.1f} s, {} coins picked up, {} lives used\n",
                       r.finished ? "finished" : "not finished", r.seconds, r.coins, r.livesUsed);
    return r.finished;
  });
}

bool runStuntTable(const AppOptions& options, std::ostream& out, bool shortTable) {
  return inScratchSession(options, out, [&out, shortTable](Session& session, const AppOptions& o) {
    bool allOk = true;
    std::vector<Run> runs;
    if (shortTable) {
      for (int level = 1; level <= game::level::stuntLevelCount(o.assetsDir); ++level) runs.push_back({level, 6});
      for (const Run& r : {Run{1, 0}, Run{2, 0}, Run{3, 0}, Run{1, 1}, Run{2, 1}, Run{3, 1}, Run{5, 1}, Run{11, 15}})
        runs.push_back(r);
    } else {
      for (int level = 1; level <= game::level::stuntLevelCount(o.assetsDir); ++level)
        for (int car = 0; car < kCarCount; ++car)
          if (!slowedOnPurpose(level, car)) runs.push_back({level, car});
    }
    for (int level = 1; level <= kKeysLastLevel; ++level) runs.push_back({level, 0, Pilot::Keys});
    for (int level = 1; level <= kNoviceLastLevel; ++level) runs.push_back({level, 0, Pilot::Novice});
    out << fmt::format(
        "{} runs: the autopilot with {} (but the cars slowed there on purpose), "
        "then the keyboard bot with car 0 on levels 1-{} and the novice bot on 1-{} (at most {} life lost)\n",
        runs.size(), shortTable ? "car 6 on every level and the cars that once failed" : "every car on every level",
        kKeysLastLevel, kNoviceLastLevel, kNoviceMaxLivesUsed);
    out << "level  car  driver     time used  limit  coins  lives used  result\n";
    int failed = 0;
    for (const Run& run : runs) {
      const StuntDrive r = drive(session, run);
      const auto data = game::level::loadLevel(game::level::stuntLevelPath(o.assetsDir, run.level));
      const double limit = data ? data->LevelTimer : 0.0;
      // Levels 1-3 run without a countdown; their limit still says what "in time" means.
      const bool inTime =
          r.finished && r.seconds <= limit && (run.pilot != Pilot::Novice || r.livesUsed <= kNoviceMaxLivesUsed);
      allOk = allOk && inTime;
      failed += inTime ? 0 : 1;
      out << fmt::format("{:5}  {:3}  {:9}  {:8.1f}s  {:4.0f}s  {:5}  {:10}  {}\n", run.level, run.car,
                         pilotName(run.pilot), r.seconds, limit, r.coins, r.livesUsed,
                         inTime ? "finished" : (r.finished ? "too slow" : "not finished"));
      out.flush();
    }
    out << (allOk ? fmt::format("all {} runs finished in time\n", runs.size())
                  : fmt::format("{} of {} runs did not finish in time\n", failed, runs.size()));
    return allOk;
  });
}

}  // namespace velmora::app
