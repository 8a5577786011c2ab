// One whole online derby match, headless: the five opponents fight on while the player's car
// stands at its start (it is soon wrecked and the result panel opens), and the run goes on until
// the arena's box has closed over its 170 s, the cars left outside worn down. Game seconds per second of wall-clock time, and the peak memory. Not a
// test: run it and read the figures.
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>

#include "app/scratch_session.h"
#include "app/script.h"
#include "common/peak_memory.h"
#include "engine/core/log.h"
#include "game/derby/derby_mode_online_manager.h"

int main() {
  using namespace velmora;
  app::AppOptions options;
  options.assetsDir = VELMORA_BENCH_ASSETS_DIR;
  double gameSeconds = 0.0, wallSeconds = 0.0;
  bool ended = false;
  std::string rank = "?";
  const bool ran = app::inScratchSession(options, std::cerr, [&](app::Session& session, const app::AppOptions&) {
    session.app().store()->setInt("SelectedVehicle", 10);
    session.app().world().loadScene("DerbyModeOnline");
    session.frames(2);
    auto managers = session.app().world().findAll<game::derby::DerbyModeOnlineManager>();
    if (managers.empty()) return false;
    game::derby::DerbyModeOnlineManager* m = managers.front();
    m->startTheRace();  // begins once the players have joined
    const double startGame = session.app().world().time().time;
    const auto start = std::chrono::steady_clock::now();
    auto closed = [m] { return m->checkPlayWarning && m->boxWarning && !m->boxWarning->activeSelf(); };
    while (!closed() && session.app().world().time().time - startGame < 400.0) session.frames(1);
    wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    gameSeconds = session.app().world().time().time - startGame;
    ended = closed() && m->MissionCompletePanel && m->MissionCompletePanel->activeSelf();
    if (m->textRankPlayerComplete) rank = m->textRankPlayerComplete->text;  // the rank the panel opened with
    return true;
  });
  if (!ran) return 1;
  std::printf("online derby, six cars, closing box: %s after %.1f game s in %.2f wall s (rank %s on the panel)\n",
              ended ? "box closed, result panel shown" : "box not closed", gameSeconds, wallSeconds, rank.c_str());
  std::printf("game seconds per wall second: %.0f (goal >= 300)\n", wallSeconds > 0 ? gameSeconds / wallSeconds : 0.0);
  std::printf("peak memory: %.1f MB\n", bench::peakMemoryMB());
  return 0;
}
