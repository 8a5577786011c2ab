#include "app/stunt_table.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>

#include <spdlog/fmt/fmt.h>

#include "app/scratch_session.h"
#include "app/script.h"
#include "engine/core/log.h"
#include "engine/vehicle/autopilot.h"
#include "game/level/data/level_data.h"
#include "game/level/hud/ui_game_play.h"
#include "game/level/run/ingame_manager.h"
#include "game/state/game_manager.h"

namespace velmora::app {

namespace {

struct Run {
  int level, car;
};

struct Result {
  bool finished = false;
  double seconds = 0.0;
  int coins = 0;
  int livesUsed = 0;
};

// A level run lasts at most its limit; beyond that the timer has stopped it anyway.
constexpr double kMaxRunSeconds = 240.0;

Result drive(Session& session, const Run& run) {
  engine::store::Store* store = session.app().store();
  if (store) {
    store->setInt("CurrentLevel", run.level);
    store->setInt("SelectedVehicle", run.car);
    store->setInt("tutoshow", 1);  // the autopilot needs no first-play tutorial
  }
  auto& world = session.app().world();
  world.loadScene("Game");
  session.frames(2);
  if (auto* gm = game::state::GameManager::instance.get()) gm->currentMode = game::state::Mode::Stunts;
  Result r;
  auto* m = game::level::IngameManager::instance.get();
  if (!m) return r;
  m->SkipBtn();
  engine::vehicle::setAutopilot(world, true);
  const double start = world.time().time;
  const int frames = engine::core::Time::headlessFrames(kMaxRunSeconds);
  for (int f = 0; f < frames && !m->GameFinished; ++f) {
    session.frames(1);
    if (!m->useTimer && !m->GameFinished) break;  // timed out or out of lives: the game froze
  }
  r.finished = m->GameFinished;
  r.seconds = world.time().time - start;
  if (auto* hud = game::level::UIGamePlay::instance.get()) {
    r.coins = hud->pointsGamePlay / std::max(1, hud->pointPlus);
    r.livesUsed = game::state::GameManager::MaxLives - hud->currentLives;
  }
  engine::vehicle::setAutopilot(world, false);
  return r;
}


}  // namespace

bool runStuntDemo(const AppOptions& options, std::ostream& out) {
  return inScratchSession(options, out, [&out](Session& session, const AppOptions&) {
    out << "velmora: the autopilot drives stunt level 1 with car 0...\n";
    out.flush();
    const Result r = drive(session, {1, 0});
    out << fmt::format("stunt level 1: {} in {:.1f} s, {} coins picked up, {} lives used\n",
                       r.finished ? "finished" : "not finished", r.seconds, r.coins, r.livesUsed);
    return r.finished;
  });
}

bool runStuntTable(const AppOptions& options, std::ostream& out) {
  return inScratchSession(options, out, [&out](Session& session, const AppOptions& o) {
    bool allOk = true;
    std::vector<Run> runs;
    for (int level = 1; level <= game::level::stuntLevelCount(o.assetsDir); ++level) runs.push_back({level, 6});
    for (int level = 1; level <= 3; ++level) runs.push_back({level, 0});
    out << "level  car  time used  limit  coins  lives used  result\n";
    for (const Run& run : runs) {
      const Result r = drive(session, run);
      const auto data = game::level::loadLevel(game::level::stuntLevelPath(o.assetsDir, run.level));
      const double limit = data ? data->LevelTimer : 0.0;
      // Levels 1-3 run without a countdown; their limit still says what "in time" means.
      const bool inTime = r.finished && r.seconds <= limit;
      allOk = allOk && inTime;
      out << fmt::format("{:5}  {:3}  {:8.1f}s  {:4.0f}s  {:5}  {:10}  {}\n", run.level, run.car, r.seconds, limit, r.coins,
                         r.livesUsed, inTime ? "finished" : (r.finished ? "too slow" : "not finished"));
      out.flush();
    }
    return allOk;
  });
}

}  // namespace velmora::app
