// The largest derby arena fought headless: every opponent on, the derby autopilot at the player's
// wheel, a rocket launched every half second and every car smoking and burning, so the frame
// carries the most a derby asks of it. Prints game seconds simulated per second of wall-clock
// time (the median of the rounds) and the process's peak memory. Not a test: run it and read it.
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
#include "game/derby/ai_derby_script.h"
#include "game/derby/derby_mode_igm.h"
#include "game/derby/player_derby_script.h"
#include "game/derby/rocket.h"

namespace {

using namespace velmora;
namespace derby = game::derby;

constexpr double kRoundGameSeconds = 60.0;
constexpr int kRounds = 5;
constexpr float kRocketEverySeconds = 0.5f;
// The opponents take the rockets but stay in the fight to the end of the round.
constexpr int kBenchHealth = 1000000;

template <typename Script>
void everyEffectOn(Script& car) {
  engine::core::setActive(car.Smoke, true);
  engine::core::setActive(car.fireSmoke, true);
}

struct Round {
  double gameSeconds = 0.0, wallSeconds = 0.0;
  int rocketsFired = 0;
  std::size_t mostRocketsInFlight = 0;
};

Round fight(app::Session& session, int level) {
  auto& world = session.app().world();
  session.app().store()->setInt("CurrentLevel", level);
  session.app().store()->setInt("SelectedVehicle", 10);
  world.random().setSeed(1);
  world.loadScene("DerbyMode");
  session.frames(2);
  Round r;
  auto* m = derby::DerbyModeIGM::instance.get();
  if (!m) return r;
  engine::core::setActive(m->startingPopup, false);
  m->startTheRace();
  session.frames(engine::core::Time::headlessFrames(5.0));  // the countdown
  for (const auto& car : m->AICar) {
    if (!car) continue;
    if (auto* s = car->getComponent<derby::aiDerbyScript>()) {
      s->Health = kBenchHealth;
      everyEffectOn(*s);
    }
  }
  if (auto* p = m->Player.get()) {
    if (auto* s = p->getComponent<derby::PlayerDerbyScript>()) {
      s->Health = kBenchHealth;
      everyEffectOn(*s);
    }
  }
  engine::vehicle::setAutopilot(world, true);
  const int rocketFrames = engine::core::Time::headlessFrames(kRocketEverySeconds);
  const double startGame = world.time().time;
  const auto start = std::chrono::steady_clock::now();
  for (int f = 0; world.time().time - startGame < kRoundGameSeconds; ++f) {
    if (f % rocketFrames == 0) {
      m->numberRocket = 2;
      m->ClickButtonRocket();
      ++r.rocketsFired;
    }
    session.frames(1);
    if (f % 50 == 0) {
      std::size_t flying = 0;
      for (engine::core::GameObject* o : world.liveObjects())
        if (o->getComponent<derby::Rocket>()) ++flying;
      r.mostRocketsInFlight = std::max(r.mostRocketsInFlight, flying);
    }
  }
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
  const bool ran = app::inScratchSession(options, std::cerr, [&](app::Session& session, const app::AppOptions&) {
    for (int i = 0; i < kRounds; ++i) {
      const Round r = fight(session, level);
      if (r.wallSeconds <= 0.0) return false;
      rates.push_back(r.gameSeconds / r.wallSeconds);
      std::printf("round %d: %.0f game s in %.2f wall s, %d rockets fired, up to %zu in flight\n", i + 1, r.gameSeconds,
                  r.wallSeconds, r.rocketsFired, r.mostRocketsInFlight);
    }
    return true;
  });
  if (!ran) return 1;
  std::sort(rates.begin(), rates.end());
  std::printf("derby arena %d, 5 opponents, car 10, derby autopilot, a rocket every %.1f s, smoke and fire on every car\n",
              level, kRocketEverySeconds);
  std::printf("game seconds per wall second: median %.0f (min %.0f, max %.0f; goal >= 300)\n", rates[rates.size() / 2],
              rates.front(), rates.back());
  std::printf("peak memory: %.1f MB\n", bench::peakMemoryMB());
  return 0;
}
