#include "app/medal_maker.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <ostream>
#include <regex>
#include <sstream>
#include <vector>

#include <spdlog/fmt/fmt.h>

#include "app/derby_fight.h"
#include "app/novice_run.h"
#include "app/record_drive.h"
#include "app/scratch_session.h"
#include "game/level/data/derby_level_data.h"
#include "game/level/data/level_data.h"
#include "game/level/data/race_level_data.h"
#include "game/state/keys.h"
#include "game/state/records.h"

namespace velmora::app {

namespace {

using game::state::Mode;

// Gold leaves the player a little room over the computer's best line.
constexpr double kGoldRoom = 1.03;
// However well the bronze driver did, bronze stays this much slower than gold, so that each
// medal asks for more than the one below it.
constexpr double kBronzeOverGold = 1.3;

// Where bronze times come from: the novice bot (a new player on the keys) in the first car. Its
// time over the line when it finishes within the level's lives and limit (a race it finishes
// behind the winner counts: the time is the pace, not the place); 0 when it does not finish.
double bronzeDriver(Session& session, Mode mode, int level) {
  const NoviceRun r = runNoviceBot(session, mode == Mode::Racing ? LevelMode::Race : LevelMode::Stunt, level, 0);
  return r.finished && r.seconds > 0.0 ? r.seconds : 0.0;
}

// The cars the game slows on purpose on later stunt levels are not the fastest anywhere.
bool slowedOnPurpose(Mode mode, int level, int car) {
  return mode == Mode::Stunts && ((car == 0 && level >= 4) || (car == 1 && level >= 6) || (car == 2 && level >= 8));
}

// The derby autopilot's fights are drawn from these seeds, always in the same order, so the
// derby's medals come out the same on every run of the command.
constexpr std::uint64_t kDerbySeeds[] = {1, 2, 3};

double roundUpTenth(double seconds) { return std::ceil(seconds * 10.0 - 1e-9) / 10.0; }

// Writes "medals" into the file's text beside its "LevelTimer" (or in place of an old one), so
// the rest of a hand-laid file keeps its layout.
bool writeMedals(const std::filesystem::path& file, double gold, double silver, double bronze, std::string& error) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  std::string s = text.str();
  const std::string medals = fmt::format(R"({{"gold":{:.1f},"silver":{:.1f},"bronze":{:.1f}}})", gold, silver, bronze);
  const std::regex old(R"re("medals"\s*:\s*\{[^}]*\})re");
  if (std::regex_search(s, old)) {
    s = std::regex_replace(s, old, "\"medals\": " + medals, std::regex_constants::format_first_only);
  } else {
    const std::regex timer(R"re((\n([ \t]*)"LevelTimer"\s*:\s*[0-9.]+,))re");
    std::smatch m;
    if (!std::regex_search(s, m, timer)) {
      error = "no \"LevelTimer\" line to put the medals beside";
      return false;
    }
    s.insert(static_cast<std::size_t>(m.position(0) + m.length(0)), "\n" + m[2].str() + "\"medals\": " + medals + ",");
  }
  std::ofstream out(file, std::ios::trunc);
  out << s;
  if (!out) error = "cannot be written";
  return static_cast<bool>(out);
}

// Stunt and race levels: gold from the autopilot's best time over the cars, bronze from the
// novice bot.
bool makeTimedMedals(Session& session, const AppOptions& o, Mode mode, std::ostream& out) {
  bool ok = true;
  const bool race = mode == Mode::Racing;
  const int count = race ? game::level::raceLevelCount(o.assetsDir) : game::level::stuntLevelCount(o.assetsDir);
  for (int level = 1; level <= count; ++level) {
    const std::filesystem::path file =
        race ? game::level::raceLevelPath(o.assetsDir, level) : game::level::stuntLevelPath(o.assetsDir, level);
    int best = 0, bestCar = -1;
    for (int car = 0; car < game::state::keys::kCarCount; ++car) {
      if (slowedOnPurpose(mode, level, car)) continue;
      const LevelDriveOutcome r = driveLevel(session, {mode, level, car, LevelPilot::Autopilot, nullptr});
      if (r.centis > 0 && (best == 0 || r.centis < best)) {
        best = r.centis;
        bestCar = car;
      }
    }
    if (best == 0) {
      out << fmt::format("{:5}  {:5}  no car won: no medals\n", race ? "race" : "stunt", level);
      ok = false;
      continue;
    }
    const double noviceTime = bronzeDriver(session, mode, level);
    const double gold = roundUpTenth(best / 100.0 * kGoldRoom);
    // A level the novice bot does not finish takes its time limit as bronze: finishing in time.
    double limit = 0;
    if (race) {
      if (auto data = game::level::loadRaceLevel(file)) limit = data->LevelTimer;
    } else if (auto data = game::level::loadLevel(file)) {
      limit = data->LevelTimer;
    }
    const double noviceSeconds = noviceTime > 0.0 ? noviceTime : limit;
    const double bronze = roundUpTenth(std::max(noviceSeconds, gold * kBronzeOverGold));
    const double silver = roundUpTenth((gold + bronze) / 2.0);
    std::string error;
    const bool written = writeMedals(file, gold, silver, bronze, error);
    ok = ok && written;
    out << fmt::format(
        "{:5}  {:5}  {:6.1f} s (car {:2})  {:>18}  {}\n", race ? "race" : "stunt", level, gold, bestCar,
        noviceTime > 0.0 ? game::state::formatRaceTime(static_cast<int>(std::lround(noviceTime * 100.0)))
                         : "not finished: the limit",
        written ? fmt::format("{:.1f} / {:.1f} / {:.1f}", gold, silver, bronze) : "not written: " + error);
    out.flush();
  }
  return ok;
}

// Derby arenas: gold from the derby autopilot's typical win in the car that wins fastest: each
// car's median over the seeds (a fight it loses counts as the arena's limit), so one lucky fight
// does not set a time no person reaches; a car that wins no fight has no say. Bronze is a win
// inside the arena's time limit.
bool makeDerbyMedals(Session& session, const AppOptions& o, std::ostream& out) {
  out << "mode   level  gold (car)        cars that won       medals written\n";
  bool ok = true;
  for (int level = 1; level <= game::level::derbyLevelCount(o.assetsDir); ++level) {
    const std::filesystem::path file = game::level::derbyLevelPath(o.assetsDir, level);
    const auto data = game::level::loadDerbyLevel(file);
    if (!data) {
      out << fmt::format("derby  {:5}  not loaded: {}\n", level, data.error);
      ok = false;
      continue;
    }
    double best = 0.0;
    int bestCar = -1, winners = 0;
    for (int car = 0; car < game::state::keys::kCarCount; ++car) {
      bool won = false;
      std::vector<double> seconds;
      for (std::uint64_t seed : kDerbySeeds) {
        const DerbyFight r = fightDerby(session, level, car, seed);
        won = won || r.wonInTime();
        seconds.push_back(r.wonInTime() ? r.seconds : data->LevelTimer);
      }
      winners += won ? 1 : 0;
      if (!won) continue;
      std::sort(seconds.begin(), seconds.end());
      const double typical = seconds[seconds.size() / 2];
      if (bestCar < 0 || typical < best) {
        best = typical;
        bestCar = car;
      }
    }
    if (bestCar < 0) {
      out << fmt::format("derby  {:5}  no car won: no medals\n", level);
      ok = false;
      continue;
    }
    const double bronze = roundUpTenth(data->LevelTimer);
    const double gold = std::min(roundUpTenth(best * kGoldRoom), bronze);
    const double silver = roundUpTenth((gold + bronze) / 2.0);
    std::string error;
    const bool written = writeMedals(file, gold, silver, bronze, error);
    ok = ok && written;
    out << fmt::format(
        "derby  {:5}  {:6.1f} s (car {:2})  {:>18}  {}\n", level, gold, bestCar,
        fmt::format("{} of {}", winners, game::state::keys::kCarCount),
        written ? fmt::format("{:.1f} / {:.1f} / {:.1f}", gold, silver, bronze) : "not written: " + error);
    out.flush();
  }
  return ok;
}

}  // namespace

std::optional<std::vector<Mode>> parseMedalModes(std::string_view text) {
  if (text.empty()) return std::vector<Mode>{Mode::Stunts, Mode::Racing, Mode::Derby};
  std::vector<Mode> out;
  while (true) {
    const std::size_t comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    Mode mode;
    if (item == "stunt")
      mode = Mode::Stunts;
    else if (item == "race")
      mode = Mode::Racing;
    else if (item == "derby")
      mode = Mode::Derby;
    else
      return std::nullopt;
    if (std::find(out.begin(), out.end(), mode) == out.end()) out.push_back(mode);
    if (comma == std::string_view::npos) break;
    text = text.substr(comma + 1);
  }
  return out;
}

bool makeMedals(const AppOptions& options, const std::vector<Mode>& modes, std::ostream& out) {
  bool ok = true;
  const bool timed = std::ranges::any_of(modes, [](Mode m) { return m != Mode::Derby; });
  if (timed) {
    ok = inScratchSession(options, out, [&](Session& session, const AppOptions& o) {
      out << "mode   level  gold (car)        bronze driver       medals written\n";
      bool all = true;
      for (Mode mode : {Mode::Stunts, Mode::Racing})
        if (std::ranges::find(modes, mode) != modes.end()) all = makeTimedMedals(session, o, mode, out) && all;
      return all;
    });
  }
  // The derby fights on a session of their own, so its medals are the same whether the other
  // modes were made before them or not.
  if (std::ranges::find(modes, Mode::Derby) != modes.end())
    ok = inScratchSession(options, out,
                          [&out](Session& session, const AppOptions& o) { return makeDerbyMedals(session, o, out); }) &&
         ok;
  return ok;
}

}  // namespace velmora::app
