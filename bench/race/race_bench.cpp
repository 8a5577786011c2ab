// The largest race raced headless: five opponents on their lines and the autopilot at the
// player's wheel, from the lights on, round after round, alternating with the same race's Bullet
// world stepped alone. Prints game seconds simulated per second of wall-clock time (median and
// spread of the rounds) and the process's peak memory. `velmora_race_bench [LEVEL] [--smoke]`.
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "app/scratch_session.h"
#include "common/headless_rounds.h"
#include "engine/vehicle/autopilot.h"
#include "game/race/race_mode_igm.h"

namespace {

using namespace velmora;

constexpr double kRoundGameSeconds = 60.0;
constexpr double kSmokeGameSeconds = 3.0;
constexpr double kGoal = 500.0;

// Loads the race and starts the autopilot; the number of opponents, or -1 if there is no race.
int startRace(app::Session& session, int level) {
  auto& world = session.app().world();
  session.app().store()->setInt("CurrentLevel", level);
  session.app().store()->setInt("SelectedVehicle", 10);
  world.random().setSeed(1);
  world.loadScene("SecondMode");
  session.frames(2);
  auto* m = game::race::RaceModeIGM::instance.get();
  if (!m) return -1;
  engine::vehicle::setAutopilot(world, true);
  return static_cast<int>(m->AICar.size());
}

}  // namespace

int main(int argc, char** argv) {
  const auto options = bench::parseBenchOptions(argc, argv, 5);
  const int level = options.args.empty() ? 10 : std::atoi(options.args[0].c_str());
  const double seconds = options.smoke ? kSmokeGameSeconds : kRoundGameSeconds;
  app::AppOptions appOptions;
  appOptions.assetsDir = VELMORA_BENCH_ASSETS_DIR;
  bench::HeadlessFigures figures;
  int opponents = -1;
  const bool ran = app::inScratchSession(appOptions, std::cerr, [&](app::Session& session, const app::AppOptions&) {
    bool ok = true;
    bench::alternateRounds(
        options.rounds,
        [&](int round) {
          opponents = startRace(session, level);
          if (opponents <= 0) return void(ok = false);
          const bench::Timed t = bench::timeFrames(session, seconds, [] { return false; });
          figures.gameRates.push_back(t.rate());
          std::printf("round %d: %.0f game s in %.3f wall s\n", round + 1, t.gameSeconds, t.wallSeconds);
        },
        [&](int) {
          if (startRace(session, level) <= 0) return void(ok = false);
          figures.bareRates.push_back(bench::timeBareSteps(session, seconds).rate());
        });
    engine::vehicle::setAutopilot(session.app().world(), false);
    return ok;
  });
  if (!ran || figures.gameRates.empty() || figures.gameRates.front() <= 0.0) {
    std::fprintf(stderr, "race level %d did not start with opponents: nothing measured\n", level);
    return bench::kCannotMeasure;
  }
  std::printf("race level %d, %d opponents, car 10 on the autopilot, %.0f game s a round\n", level, opponents, seconds);
  bench::printHeadless(figures, kGoal);
  return 0;
}
