/*
 * Plays races frame by frame in one session and prints a row as each ends. The listed runs go
 * first, with the player's car on autopilot; then the distinct levels from that list run again
 * with the opponents alone. Both passes go through race(), which writes level and car to the store
 * before it loads the scene, and turns the autopilot off once the race is over so the next one
 * starts clean.
 */
#include "app/race_table.h"

#include <algorithm>
#include <ostream>

#include <spdlog/fmt/fmt.h>

#include "app/scratch_session.h"
#include "engine/core/world.h"
#include "engine/vehicle/autopilot.h"
#include "game/level/data/race_level_data.h"
#include "game/level/hud/ui_game_play.h"
#include "game/race/finish_line.h"
#include "game/race/race_mode_igm.h"
#include "game/state/game_manager.h"

namespace velmora::app {

namespace {

using game::race::FinishLine;
using game::race::RaceModeIGM;

// A negative time means the event did not happen; seconds() prints it as "-".
struct Result {
  const char* outcome = "not finished";
  double playerSeconds = -1;   // from the green light
  double firstOpponentSeconds = -1;
  double lastOpponentSeconds = -1;
  int opponentsHome = 0;
  int livesUsed = 0;
};

// Beyond its limit (plus the extra minute a player may take) a race has stopped anyway.
constexpr double kExtraSeconds = 90.0;
constexpr double kLightsSeconds = 5.5;

std::string seconds(double s) { return s < 0 ? std::string("-") : fmt::format("{:.1f}s", s); }

Result race(Session& session, int level, int car, bool playerDrives) {
  engine::store::Store* store = session.app().store();
  // The level number reaches the scene through the store alone, as loadScene gets just the scene
  // name.
  if (store) {
    store->setInt("CurrentLevel", level);
    store->setInt("SelectedVehicle", car);
  }
  auto& world = session.app().world();
  world.loadScene("SecondMode");
  session.frames(2);
  if (auto* gm = game::state::GameManager::instance.get()) gm->currentMode = game::state::Mode::Racing;
  Result r;
  RaceModeIGM* m = RaceModeIGM::instance.get();
  FinishLine* line = world.findFirst<FinishLine>();
  // The untouched result reads "not finished", which counts as a failure in both passes.
  if (!m || !line) return r;
  // Alone, the opponents race without a clock: nothing stops them but the finish.
  if (!playerDrives) m->useTimer = false;
  engine::vehicle::setAutopilot(world, playerDrives);
  const double start = world.time().time + kLightsSeconds;
  const int opponents = static_cast<int>(m->AICar.size());
  // A timer of 120 gives a limit of 210 seconds, lights included.
  const double limit = m->timer + kExtraSeconds;
  const int frames = engine::core::Time::headlessFrames(limit);
  for (int f = 0; f < frames; ++f) {
    session.frames(1);
    const double now = world.time().time - start;
    // Two opponents home in the same frame move the count from 0 to 2, and first and last then
    // share one time.
    if (line->position > r.opponentsHome) {
      if (r.opponentsHome == 0) r.firstOpponentSeconds = now;
      r.opponentsHome = line->position;
      r.lastOpponentSeconds = now;
    }
    if (playerDrives) {
      if (m->GameFinished && r.playerSeconds < 0) r.playerSeconds = now;
      // After a win the race goes on until the first opponent is home, for its time.
      if (m->GameFinished && (r.opponentsHome > 0 || opponents == 0 || now > r.playerSeconds + kExtraSeconds)) break;
      if (!m->GameFinished && !m->useTimer) break;  // timed out or out of lives: the game froze
    } else if (r.opponentsHome >= opponents) {
      // With no opponents this holds after the first frame, and the outcome is "all home".
      break;
    }
  }
  if (playerDrives) {
    // GameFinished is set for a loss too; the active panel is what marks a win.
    const bool won = m->GameFinished && m->MissionCompletePanel && m->MissionCompletePanel->activeSelf();
    r.outcome = won ? "won" : (m->GameFinished ? "lost" : "not finished");
  } else {
    r.outcome = r.opponentsHome >= opponents ? "all home" : "not all home";
  }
  if (auto* hud = game::level::UIGamePlay::instance.get()) r.livesUsed = game::state::GameManager::MaxLives - hud->currentLives;
  engine::vehicle::setAutopilot(world, false);
  return r;
}

}  // namespace

std::vector<RaceTableRun> fullRaceTable(const AppOptions& options) {
  std::vector<RaceTableRun> runs;
  for (int level = 1; level <= game::level::raceLevelCount(options.assetsDir); ++level) runs.push_back({level, 10});
  for (int level = 1; level <= 3; ++level) runs.push_back({level, 0});
  return runs;
}

bool runRaceTable(const AppOptions& options, const std::vector<RaceTableRun>& runs, std::ostream& out) {
  return inScratchSession(options, out, [&](Session& session, const AppOptions&) {
    bool allOk = true;
    out << "level  car  result        player   first opponent  lives used\n";
    std::vector<int> levels;
    for (const RaceTableRun& run : runs) {
      const Result r = race(session, run.level, run.car, true);
      // The race has already run here, so one failure doesn't cut the table short. The std::string
      // makes this a comparison of text, not of pointers.
      allOk = allOk && std::string(r.outcome) == "won";
      out << fmt::format("{:5}  {:3}  {:12}  {:>7}  {:>14}  {:10}\n", run.level, run.car, r.outcome, seconds(r.playerSeconds),
                         seconds(r.firstOpponentSeconds), r.livesUsed);
      out.flush();
      // A level listed with both car 10 and car 0 gets a single row in the second table.
      if (std::find(levels.begin(), levels.end(), run.level) == levels.end()) levels.push_back(run.level);
    }
    out << "level  opponents alone  first home  last home\n";
    for (int level : levels) {
      const Result r = race(session, level, 10, false);
      allOk = allOk && std::string(r.outcome) == "all home";
      out << fmt::format("{:5}  {:15}  {:>10}  {:>9}\n", level, r.outcome, seconds(r.firstOpponentSeconds),
                         seconds(r.lastOpponentSeconds));
      out.flush();
    }
    return allOk;
  });
}

}  // namespace velmora::app
