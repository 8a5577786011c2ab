// One whole stunt level played by the autopilot, headless: game seconds simulated per second of
// wall-clock time, and the process's peak memory. Not a test: run it and read the figures.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "app/scratch_session.h"
#include "app/script.h"
#include "common/peak_memory.h"
#include "engine/core/log.h"
#include "engine/vehicle/autopilot.h"
#include "game/stunt/ingame_manager.h"

int main(int argc, char** argv) {
  using namespace velmora;
  const int level = argc > 1 ? std::atoi(argv[1]) : 8;
  app::AppOptions options;
  options.assetsDir = VELMORA_BENCH_ASSETS_DIR;
  double gameSeconds = 0.0, wallSeconds = 0.0;
  bool finished = false;
  const bool ran = app::inScratchSession(options, std::cerr, [&](app::Session& session, const app::AppOptions&) {
    session.app().store()->setInt("CurrentLevel", level);
    session.app().store()->setInt("SelectedVehicle", 6);
    session.app().store()->setInt("tutoshow", 1);  // past the first-play tutorial, which holds play still
    session.app().world().loadScene("Game");
    session.frames(2);
    auto* m = game::level::IngameManager::instance.get();
    if (!m) return false;
    m->SkipBtn();
    engine::vehicle::setAutopilot(session.app().world(), true);
    const double startGame = session.app().world().time().time;
    const auto start = std::chrono::steady_clock::now();
    while (!m->GameFinished && session.app().world().time().time - startGame < 240.0) session.frames(1);
    wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    gameSeconds = session.app().world().time().time - startGame;
    finished = m->GameFinished;
    return true;
  });
  if (!ran) return 1;
  std::printf("stunt level %d, car 6, autopilot: %s after %.1f game s in %.2f wall s\n", level,
              finished ? "finished" : "not finished", gameSeconds, wallSeconds);
  std::printf("game seconds per wall second: %.0f (goal >= 200)\n", wallSeconds > 0 ? gameSeconds / wallSeconds : 0.0);
  std::printf("peak memory: %.1f MB\n", bench::peakMemoryMB());
  return 0;
}
