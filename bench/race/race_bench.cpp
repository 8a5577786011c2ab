// The largest race raced headless: five opponents on their lines and the autopilot at the
// player's wheel, from the lights to the finish, round after round. Prints game seconds simulated
// per second of wall-clock time (the median of the rounds) and the process's peak memory. Not a
// test: run it and read it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <vector>

#include "app/scratch_session.h"
#include "app/script.h"
#include "common/peak_memory.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/vehicle/autopilot.h"
#include "game/race/race_mode_igm.h"

namespace {

using namespace velmora;

constexpr double kRoundGameSeconds = 60.0;
constexpr int kRounds = 5;

struct Round {
  double gameSeconds = 0.0, wallSeconds = 0.0;
  std::size_t opponents = 0;
};

Round race(app::Session& session, int level) {
  auto& world = session.app().world();
  session.app().store()->setInt("CurrentLevel", level);
  session.app().store()->setInt("SelectedVehicle", 10);
  world.random().setSeed(1);
  world.loadScene("SecondMode");
  session.frames(2);
  Round r;
  auto* m = game::race::RaceModeIGM::instance.get();
  if (!m) return r;
  r.opponents = m->AICar.size();
  engine::vehicle::setAutopilot(world, true);
  const double startGame = world.time().time;
  const auto start = std::chrono::steady_clock::now();
  while (world.time().time - startGame < kRoundGameSeconds) session.frames(1);
  r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  r.gameSeconds = world.time().time - startGame;
  engine::vehicle::setAutopilot(world, false);
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  const int level = argc > 1 ? std::atoi(argv[1]) : 10;
  app::AppOptions options;
  options.assetsDir = VELMORA_BENCH_ASSETS_DIR;
  std::vector<double> rates;
  std::size_t opponents = 0;
  const bool ran = app::inScratchSession(options, std::cerr, [&](app::Session& session, const app::AppOptions&) {
    for (int i = 0; i < kRounds; ++i) {
      const Round r = race(session, level);
      if (r.wallSeconds <= 0.0) return false;
      opponents = r.opponents;
      rates.push_back(r.gameSeconds / r.wallSeconds);
      std::printf("round %d: %.0f game s in %.2f wall s\n", i + 1, r.gameSeconds, r.wallSeconds);
    }
    return true;
  });
  if (!ran) return 1;
  std::printf("race level %d, %zu opponents, car 10 on the autopilot\n", level, opponents);
  std::sort(rates.begin(), rates.end());
  std::printf("game seconds per wall second: median %.0f (min %.0f, max %.0f; goal >= 300)\n", rates[rates.size() / 2],
              rates.front(), rates.back());
  std::printf("peak memory: %.1f MB\n", bench::peakMemoryMB());
  return 0;
}
