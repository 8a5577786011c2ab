// One whole stunt level played by the autopilot, headless, round after round, alternating with
// the same level's Bullet world stepped alone for as long: game seconds simulated per second of
// wall-clock time (median and spread of the rounds), and the process's peak memory. A level the
// autopilot does not finish measures nothing. `velmora_stunt_bench [LEVEL] [--smoke]`.
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "app/scratch_session.h"
#include "common/headless_rounds.h"
#include "engine/vehicle/autopilot.h"
#include "game/state/keys.h"
#include "game/stunt/ingame_manager.h"

namespace {

using namespace velmora;

constexpr double kMostGameSeconds = 240.0;
constexpr double kGoal = 200.0;

game::level::IngameManager* startLevel(app::Session& session, int level) {
  namespace keys = game::state::keys;
  auto* store = session.app().store();
  store->setInt(std::string(keys::CURRENT_LEVEL), level);
  store->setInt(std::string(keys::SELECTED_VEHICLE), 6);
  store->setInt(std::string(keys::TUTO_SHOW), 1);  // past the first-play tutorial, which holds play still
  session.app().world().random().setSeed(1);
  session.app().world().loadScene("Game");
  session.frames(2);
  auto* m = game::level::IngameManager::instance.get();
  if (!m) return nullptr;
  m->SkipBtn();
  engine::vehicle::setAutopilot(session.app().world(), true);
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  const auto options = bench::parseBenchOptions(argc, argv, 5);
  const int level = options.args.empty() ? 8 : std::atoi(options.args[0].c_str());
  app::AppOptions appOptions;
  appOptions.assetsDir = VELMORA_BENCH_ASSETS_DIR;
  bench::HeadlessFigures figures;
  double levelSeconds = 0.0;
  bool finished = true;
  const bool ran = app::inScratchSession(appOptions, std::cerr, [&](app::Session& session, const app::AppOptions&) {
    bool ok = true;
    bench::alternateRounds(
        options.rounds,
        [&](int round) {
          auto* m = startLevel(session, level);
          if (!m) return void(ok = false);
          const bench::Timed t = bench::timeFrames(session, kMostGameSeconds, [m] { return m->GameFinished; });
          finished = finished && m->GameFinished;
          levelSeconds = t.gameSeconds;
          figures.gameRates.push_back(t.rate());
          std::printf("round %d: %s after %.1f game s in %.3f wall s\n", round + 1,
                      m->GameFinished ? "finished" : "not finished", t.gameSeconds, t.wallSeconds);
        },
        [&](int) {
          if (!startLevel(session, level)) return void(ok = false);
          // As long as the level took the game, or the longest a level may take before the first round.
          figures.bareRates.push_back(
              bench::timeBareSteps(session, levelSeconds > 0.0 ? levelSeconds : kMostGameSeconds).rate());
        });
    engine::vehicle::setAutopilot(session.app().world(), false);
    return ok;
  });
  if (!ran || !finished || figures.gameRates.empty()) {
    std::fprintf(stderr, "the autopilot did not finish stunt level %d: nothing measured\n", level);
    return bench::kCannotMeasure;
  }
  std::printf("stunt level %d, car 6, autopilot: finished after %.1f game s\n", level, levelSeconds);
  bench::printHeadless(figures, kGoal);
  return 0;
}
