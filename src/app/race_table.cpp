/*
 * Checks by driving that the race levels can be won, and prints the results as tables. One scratch
 * session serves four stages in turn: the listed runs on autopilot, the novice bot's race, a
 * search for the cheapest winning car, and the opponents racing alone. The first stage also
 * collects the distinct levels that the later stages work through. Each stage can only lower the
 * shared allOk flag, which is the result.
 */
#include "app/race_table.h"

#include <algorithm>
#include <ostream>

#include <spdlog/fmt/fmt.h>

#include "app/level_drive.h"
#include "app/novice_run.h"
#include "app/scratch_session.h"
#include "game/level/data/race_level_data.h"

namespace velmora::app {

namespace {

// A negative time means there is none to show and prints as a dash.
std::string seconds(double s) { return s < 0 ? std::string("-") : fmt::format("{:.1f}s", s); }

// The novice bot's race: the first level, in the car a new player starts with.
constexpr int kNoviceLevel = 1;
constexpr int kNoviceCar = 0;
// Two lives used fails the check, even when the race was finished.
constexpr int kNoviceMaxLivesUsed = 1;
// Cars rise in price with their number. The last race levels must be won by a car a player can
// afford by then: one of the middle of the garage's range, no dearer than this.
constexpr int kCarCount = 18;
constexpr int kMidPricedCar = 9;
constexpr int kLateLevelsFrom = 7;

}  // namespace

// With 12 race levels this gives 15 runs: levels 1 to 12 in car 10, then 1 to 3 again in car 0.
std::vector<RaceTableRun> fullRaceTable(const AppOptions& options) {
  std::vector<RaceTableRun> runs;
  for (int level = 1; level <= game::level::raceLevelCount(options.assetsDir); ++level) runs.push_back({level, 10});
  for (int level = 1; level <= 3; ++level) runs.push_back({level, 0});
  return runs;
}

bool runRaceTable(const AppOptions& options, const std::vector<RaceTableRun>& runs, std::ostream& out) {
  return inScratchSession(options, out, [&](Session& session, const AppOptions&) {
    // Failures are gathered here instead of ending the run, so the tables are printed in full
    // whatever fails.
    bool allOk = true;
    out << "level  car  result        player   first opponent  lives used\n";
    std::vector<int> levels;
    const TakeWheel autopilot = autopilotDriver();
    for (const RaceTableRun& run : runs) {
      const RaceDrive r = driveRaceLevel(session, run.level, run.car, &autopilot);
      allOk = allOk && std::string(r.outcome) == "won";
      out << fmt::format("{:5}  {:3}  {:12}  {:>7}  {:>14}  {:10}\n", run.level, run.car, r.outcome,
                         seconds(r.playerSeconds), seconds(r.firstOpponentSeconds), r.livesUsed);
      out.flush();
      // A level listed with two cars is kept once, in order of first appearance, so the later
      // tables do not repeat it.
      if (std::find(levels.begin(), levels.end(), run.level) == levels.end()) levels.push_back(run.level);
    }
    // Skipped when the caller's runs leave out the novice level.
    if (std::find(levels.begin(), levels.end(), kNoviceLevel) != levels.end()) {
      // A new player's first race: finished (not necessarily first) with at most one life lost.
      const NoviceRun n = runNoviceBot(session, LevelMode::Race, kNoviceLevel, kNoviceCar);
      const bool ok = n.finished && n.livesUsed <= kNoviceMaxLivesUsed;
      allOk = allOk && ok;
      out << fmt::format("novice bot, level {} car {}: {} in {}, {} lives used{}\n", kNoviceLevel, kNoviceCar,
                         n.won ? "won" : (n.finished ? "finished, not first" : "not finished"), seconds(n.seconds),
                         n.livesUsed, ok ? "" : " (too many)");
    }
    out << "level  cheapest car the autopilot wins with  its time  first opponent\n";
    for (int level : levels) {
      int cheapest = -1;
      RaceDrive win;
      // Cars are tried in number order, which is price order, so the first win is the cheapest and
      // ends the search.
      for (int car = 0; car < kCarCount && cheapest < 0; ++car) {
        const RaceDrive r = driveRaceLevel(session, level, car, &autopilot);
        if (std::string(r.outcome) == "won") {
          cheapest = car;
          win = r;
        }
      }
      // A first win with car 10 is accepted on level 6 but not on level 7, where car 9 is the
      // limit. No winning car fails on any level.
      const bool affordable = cheapest >= 0 && (level < kLateLevelsFrom || cheapest <= kMidPricedCar);
      allOk = allOk && affordable;
      out << fmt::format(
          "{:5}  {:>38}  {:>8}  {:>14}{}\n", level,
          cheapest < 0 ? std::string("none") : fmt::format("car {}", cheapest), seconds(win.playerSeconds),
          seconds(win.firstOpponentSeconds),
          affordable ? "" : fmt::format(" (levels {}+ want car {} or cheaper)", kLateLevelsFrom, kMidPricedCar));
      out.flush();
    }
    out << "level  opponents alone  first home  last home\n";
    for (int level : levels) {
      // The null driver leaves the player's car without one, so success here is "all home", not
      // "won".
      const RaceDrive r = driveRaceLevel(session, level, 10, nullptr);
      allOk = allOk && std::string(r.outcome) == "all home";
      out << fmt::format("{:5}  {:15}  {:>10}  {:>9}\n", level, r.outcome, seconds(r.firstOpponentSeconds),
                         seconds(r.lastOpponentSeconds));
      out.flush();
    }
    return allOk;
  });
}

}  // namespace velmora::app
