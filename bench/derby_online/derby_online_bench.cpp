// One whole online derby match, headless: the five opponents fight on while the player's car
// stands at its start (it is soon wrecked and the result panel opens), and the run goes on until
// the arena's box has closed over its 170 s, the cars left outside worn down; round after round,
// alternating with the same match's Bullet world stepped alone for as long. Game seconds per
// second of wall-clock time (median and spread), and the peak memory. A match whose box never
// closes measures nothing. `velmora_derby_online_bench [--smoke]`.
#include <cstdio>
#include <iostream>
#include <string>

#include "app/scratch_session.h"
#include "common/headless_rounds.h"
#include "game/derby/derby_mode_online_manager.h"

namespace {

using namespace velmora;

constexpr double kMostGameSeconds = 400.0;
constexpr double kGoal = 300.0;

game::derby::DerbyModeOnlineManager* startMatch(app::Session& session) {
  session.app().store()->setInt("SelectedVehicle", 10);
  session.app().world().random().setSeed(1);
  session.app().world().loadScene("DerbyModeOnline");
  session.frames(2);
  auto managers = session.app().world().findAll<game::derby::DerbyModeOnlineManager>();
  if (managers.empty()) return nullptr;
  managers.front()->startTheRace();  // begins once the players have joined
  return managers.front();
}

}  // namespace

int main(int argc, char** argv) {
  const auto options = bench::parseBenchOptions(argc, argv, 5);
  app::AppOptions appOptions;
  appOptions.assetsDir = VELMORA_BENCH_ASSETS_DIR;
  bench::HeadlessFigures figures;
  double matchSeconds = 0.0;
  bool ended = true;
  std::string rank = "?";
  const bool ran = app::inScratchSession(appOptions, std::cerr, [&](app::Session& session, const app::AppOptions&) {
    bool ok = true;
    bench::alternateRounds(
        options.rounds,
        [&](int round) {
          auto* m = startMatch(session);
          if (!m) return void(ok = false);
          auto closed = [m] { return m->checkPlayWarning && m->boxWarning && !m->boxWarning->activeSelf(); };
          const bench::Timed t = bench::timeFrames(session, kMostGameSeconds, closed);
          ended = ended && closed() && m->MissionCompletePanel && m->MissionCompletePanel->activeSelf();
          if (m->textRankPlayerComplete) rank = m->textRankPlayerComplete->text;  // the rank the panel opened with
          matchSeconds = t.gameSeconds;
          figures.gameRates.push_back(t.rate());
          std::printf("round %d: %.1f game s in %.3f wall s\n", round + 1, t.gameSeconds, t.wallSeconds);
        },
        [&](int) {
          if (!startMatch(session)) return void(ok = false);
          figures.bareRates.push_back(
              bench::timeBareSteps(session, matchSeconds > 0.0 ? matchSeconds : kMostGameSeconds).rate());
        });
    return ok;
  });
  if (!ran || !ended || figures.gameRates.empty()) {
    std::fprintf(stderr, "the online derby's box did not close with the result panel shown: nothing measured\n");
    return bench::kCannotMeasure;
  }
  std::printf("online derby, six cars, closing box: box closed, result panel shown after %.1f game s (rank %s)\n",
              matchSeconds, rank.c_str());
  bench::printHeadless(figures, kGoal);
  return 0;
}
