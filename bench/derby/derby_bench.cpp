// The largest derby arena fought headless: every opponent on, the derby autopilot at the player's
// wheel, a rocket launched every half second and every car smoking and burning, so the frame
// carries the most a derby asks of it; round after round, alternating with the same fight's
// Bullet world stepped alone. Prints game seconds simulated per second of wall-clock time (median
// and spread of the rounds) and the process's peak memory. `velmora_derby_bench [LEVEL] [--smoke]`.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "app/scratch_session.h"
#include "common/headless_rounds.h"
#include "engine/vehicle/autopilot.h"
#include "game/derby/ai_derby_script.h"
#include "game/derby/derby_mode_igm.h"
#include "game/derby/player_derby_script.h"
#include "game/derby/rocket.h"

namespace {

using namespace velmora;
namespace derby = game::derby;

constexpr double kRoundGameSeconds = 60.0;
constexpr double kSmokeGameSeconds = 3.0;
constexpr double kGoal = 500.0;
constexpr float kRocketEverySeconds = 0.5f;
// The opponents take the rockets but stay in the fight to the end of the round.
constexpr int kBenchHealth = 1000000;

template <typename Script>
void everyEffectOn(Script& car) {
  engine::core::setActive(car.Smoke, true);
  engine::core::setActive(car.fireSmoke, true);
}

// Loads the arena, counts down, makes every car last and smoke, starts the autopilot; the derby's
// manager, or nullptr if there is no derby.
derby::DerbyModeIGM* startFight(app::Session& session, int level) {
  auto& world = session.app().world();
  session.app().store()->setInt("CurrentLevel", level);
  session.app().store()->setInt("SelectedVehicle", 10);
  world.random().setSeed(1);
  world.loadScene("DerbyMode");
  session.frames(2);
  auto* m = derby::DerbyModeIGM::instance.get();
  if (!m) return nullptr;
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
  return m;
}

struct Fight {
  bench::Timed timed;
  int rocketsFired = 0;
  std::size_t mostRocketsInFlight = 0;
};

Fight fight(app::Session& session, derby::DerbyModeIGM& m, double seconds) {
  auto& world = session.app().world();
  const int rocketFrames = engine::core::Time::headlessFrames(kRocketEverySeconds);
  Fight r;
  r.timed = bench::timeFrames(
      session, seconds, [] { return false; },
      [&](int f) {
        if (f % rocketFrames == 0) {
          m.numberRocket = 2;
          m.ClickButtonRocket();
          ++r.rocketsFired;
        }
        if (f % 50 == 0) {
          std::size_t flying = 0;
          for (engine::core::GameObject* o : world.liveObjects())
            if (o->getComponent<derby::Rocket>()) ++flying;
          r.mostRocketsInFlight = std::max(r.mostRocketsInFlight, flying);
        }
      });
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  const auto options = bench::parseBenchOptions(argc, argv, 5);
  const int level = options.args.empty() ? 10 : std::atoi(options.args[0].c_str());
  const double seconds = options.smoke ? kSmokeGameSeconds : kRoundGameSeconds;
  app::AppOptions appOptions;
  appOptions.assetsDir = VELMORA_BENCH_ASSETS_DIR;
  bench::HeadlessFigures figures;
  std::size_t opponents = 0;
  const bool ran = app::inScratchSession(appOptions, std::cerr, [&](app::Session& session, const app::AppOptions&) {
    bool ok = true;
    bench::alternateRounds(
        options.rounds,
        [&](int round) {
          derby::DerbyModeIGM* m = startFight(session, level);
          if (!m || m->AICar.empty()) return void(ok = false);
          opponents = m->AICar.size();
          const Fight r = fight(session, *m, seconds);
          figures.gameRates.push_back(r.timed.rate());
          std::printf("round %d: %.0f game s in %.3f wall s, %d rockets fired, up to %zu in flight\n", round + 1,
                      r.timed.gameSeconds, r.timed.wallSeconds, r.rocketsFired, r.mostRocketsInFlight);
        },
        [&](int) {
          if (!startFight(session, level)) return void(ok = false);
          figures.bareRates.push_back(bench::timeBareSteps(session, seconds).rate());
        });
    engine::vehicle::setAutopilot(session.app().world(), false);
    return ok;
  });
  if (!ran || figures.gameRates.empty() || figures.gameRates.front() <= 0.0) {
    std::fprintf(stderr, "derby arena %d did not start with opponents: nothing measured\n", level);
    return bench::kCannotMeasure;
  }
  std::printf(
      "derby arena %d, %zu opponents, car 10, derby autopilot, a rocket every %.1f s, smoke and fire on every "
      "car, %.0f game s a round\n",
      level, opponents, kRocketEverySeconds, seconds);
  bench::printHeadless(figures, kGoal);
  return 0;
}
