// Loads every stunt and race level, car template and the garage colours under an assets folder, prints one
// line per file, "OK" or what is wrong with it, and exits non-zero if any file is bad. Levels that
// load are also checked as designs (route, checkpoints, kill zones, jumps; a derby arena's
// pick-ups clear of its starts).
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/constants.h"
#include "game/level/data/car_data.h"
#include "game/level/data/derby_level_data.h"
#include "game/level/data/derby_review.h"
#include "game/level/data/level_data.h"
#include "game/level/data/level_review.h"
#include "game/level/data/race_level_data.h"

namespace lvl = velmora::game::level;

namespace {

// The first design problem is the one to fix first; the rest often follow from it.
std::string firstProblem(const std::string& file, const std::vector<lvl::LevelProblem>& problems) {
  if (problems.empty()) return {};
  return file + ": " + problems.front().path + ": " + problems.front().expected +
         (problems.size() > 1 ? " (and " + std::to_string(problems.size() - 1) + " more)" : "");
}

bool report(const std::string& file, const std::string& error) {
  if (error.empty())
    std::printf("OK    %s\n", file.c_str());
  else
    std::printf("BAD   %s\n", error.c_str());
  return error.empty();
}

// --facts: what a level designer tunes against, one line per level.
void printFacts(const std::filesystem::path& assets) {
  std::printf("level  route m  timer s  needs km/h  checkpoints  coins  jumps (gap m @ min km/h, landing room m)\n");
  for (int n = 1; n <= lvl::stuntLevelCount(assets); ++n) {
    const auto level = lvl::loadLevel(lvl::stuntLevelPath(assets, n));
    if (!level) {
      std::printf("%5d  %s\n", n, level.error.c_str());
      continue;
    }
    const lvl::CourseFacts f = lvl::describeCourse(*level);
    std::printf(
        "%5d  %7.0f  %7.0f  %10.1f  %11zu  %5zu ", n, static_cast<double>(f.routeLengthMetres),
        static_cast<double>(level->LevelTimer),
        static_cast<double>(f.routeLengthMetres / level->LevelTimer * velmora::engine::core::kKmhPerMetrePerSecond),
        level->checkpoints.size(), level->coins.size());
    for (const auto& j : f.jumps)
      std::printf(" %.1f@%.0f,%.0f", static_cast<double>(j.gapMetres), static_cast<double>(j.minSpeedKmh),
                  static_cast<double>(j.landingRoomMetres));
    std::printf("\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const bool facts = !args.empty() && args.front() == "--facts";
  if (facts) args.erase(args.begin());
  if (args.size() > 1 || (!args.empty() && (args[0] == "-h" || args[0] == "--help"))) {
    std::fprintf(stderr, "usage: velmora_level_checker [--facts] [ASSETS_DIR]   (default: assets)\n");
    return 2;
  }
  const std::filesystem::path assets = args.empty() ? "assets" : args[0];
  if (facts) {
    printFacts(assets);
    return 0;
  }
  int bad = 0;

  for (int n = 1; n <= lvl::stuntLevelCount(assets); ++n) {
    const std::filesystem::path file = lvl::stuntLevelPath(assets, n);
    const auto level = lvl::loadLevel(file);
    std::string error = level.error;
    if (level) error = firstProblem(file.string(), lvl::reviewLevel(*level));
    bad += report(file.string(), error) ? 0 : 1;
  }
  // The derby arenas: the loader holds their invariants (opponents within the templates, paths
  // and starts; coins within their spots; the surface among the pieces), the review their
  // design (pick-ups clear of the starts).
  for (int n = 1; n <= lvl::derbyLevelCount(assets); ++n) {
    const std::filesystem::path file = lvl::derbyLevelPath(assets, n);
    const auto level = lvl::loadDerbyLevel(file);
    std::string error = level.error;
    if (level) error = firstProblem(file.string(), lvl::reviewDerbyLevel(*level));
    bad += report(file.string(), error) ? 0 : 1;
  }
  // Race levels: the loader counts the grid, the paths and the templates against the opponents.
  for (int n = 1; n <= lvl::raceLevelCount(assets); ++n) {
    const std::filesystem::path file = lvl::raceLevelPath(assets, n);
    bad += report(file.string(), lvl::loadRaceLevel(file).error) ? 0 : 1;
  }
  for (int n = 0; n < lvl::kCarCount; ++n) {
    const std::filesystem::path file = lvl::carPath(assets, n);
    bad += report(file.string(), lvl::loadCar(file).error) ? 0 : 1;
  }
  const std::filesystem::path colors = lvl::carColorsPath(assets);
  bad += report(colors.string(), lvl::loadCarColors(colors).error) ? 0 : 1;

  if (bad > 0) std::printf("%d bad file%s\n", bad, bad == 1 ? "" : "s");
  return bad == 0 ? 0 : 1;
}
