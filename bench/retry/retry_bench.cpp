// The retry key, timed as the player meets it: in the game's own window, an R key event into
// SDL's queue during a running stunt level, to the frame in which the new run's car takes the
// driver's input again (the intro skipped, as a retry does), that frame drawn. Against it, in
// alternating rounds, the floor of the same work: the same scene reloaded by a direct load with
// no key and no retry logic, to the frame its car is placed and drawn. Medians and the spread of
// the per-round ratios.
//
//   xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/retry/velmora_retry_bench [ROUNDS] [LEVEL]
//
// ROUNDS defaults to 15, LEVEL to 8; the test command runs 1 round as a smoke test.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <SDL.h>
#include <epoxy/gl.h>

#include "app/windowed_game.h"
#include "engine/core/log.h"
#include "engine/vehicle/autopilot.h"
#include "engine/vehicle/car_controller.h"
#include "game/stunt/ingame_manager.h"

namespace {

using namespace velmora;
using Clock = std::chrono::steady_clock;
using game::level::IngameManager;

// The goal: from the key to driving again in under half a second.
constexpr double kGoalMs = 500.0;
constexpr int kMaxFrames = 500;

void pushKey(SDL_Keycode key, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  e.key.windowID = 0;
  SDL_PushEvent(&e);
}

bool carDriven(IngameManager* m) {
  if (!m || !m->Player) return false;
  auto* car = m->Player->getComponent<engine::vehicle::CarController>();
  return car && car->acceptsInput() && m->isRunning();
}

// Frames until `done`, each drawn and finished; the milliseconds it took, or -1.
template <typename Done>
double framesUntil(app::WindowedGame& game, Clock::time_point t0, Done done) {
  for (int f = 0; f < kMaxFrames; ++f) {
    game.session().frames(1);
    glFinish();
    if (done()) return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  }
  return -1.0;
}

// A level driven a moment, as a retry comes in the middle of a run.
bool driveAWhile(app::WindowedGame& game) {
  for (int f = 0; f < 100 && !carDriven(IngameManager::instance.get()); ++f) game.session().frames(1);
  auto* m = IngameManager::instance.get();
  if (!m) return false;
  if (!m->isRunning()) m->SkipBtn();
  game.session().frames(30);
  return carDriven(IngameManager::instance.get());
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n == 0 ? 0.0 : (n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  const int level = argc > 2 ? std::atoi(argv[2]) : 8;
  engine::core::setConsoleLogging(false);
  if (SDL_Init(0) != 0) return 1;
  char pattern[] = "/tmp/velmora-retry-bench-XXXXXX";
  const char* scratch = mkdtemp(pattern);
  if (!scratch) return 1;
  std::vector<double> retryMs, reloadMs, ratios;
  int status = 0;
  {
    app::AppOptions o;
    o.dataDir = scratch;
    o.assetsDir = VELMORA_BENCH_ASSETS_DIR;
    app::WindowedOptions w;
    w.sound = false;
    w.rememberSize = false;
    app::WindowedGame game(o, w);
    if (!game.ok()) return 1;
    auto& world = game.session().app().world();
    auto* store = game.session().app().store();
    store->setInt("CurrentLevel", level);
    store->setInt("SelectedVehicle", 6);
    store->setInt("tutoshow", 1);
    world.loadScene("Game");
    if (!driveAWhile(game)) {
      std::printf("stunt level %d never started driving\n", level);
      return 1;
    }
    for (int r = 0; r < rounds; ++r) {
      // The retry: the key through the real event queue, pump, input and the level's key.
      const auto t0 = Clock::now();
      pushKey(SDLK_r, true);
      game.session().frames(1);
      pushKey(SDLK_r, false);
      // The run the key started is the one that knows it was retried.
      const double retry = framesUntil(game, t0, [&] {
        IngameManager* m = IngameManager::instance.get();
        return m && m->retried() && carDriven(m);
      });
      if (!driveAWhile(game)) break;
      // The floor: the same scene loaded directly, to its car placed and drawn.
      const auto t1 = Clock::now();
      world.loadScene("Game");
      // A new run's car has been placed for only a step or two; the old one's for many.
      const double reload = framesUntil(game, t1, [&] {
        IngameManager* m = IngameManager::instance.get();
        return m && m->Player && m->stepsSincePlaced() >= 0 && m->stepsSincePlaced() < 5;
      });
      if (!driveAWhile(game) || retry < 0 || reload < 0) {
        std::printf("round %d: the level did not come back\n", r);
        status = 1;
        break;
      }
      retryMs.push_back(retry);
      reloadMs.push_back(reload);
      ratios.push_back(retry / reload);
      std::printf("round %2d: retry key to driving %.0f ms, plain reload to the car placed %.0f ms\n", r + 1, retry,
                  reload);
    }
  }
  std::filesystem::remove_all(scratch);
  SDL_Quit();
  if (retryMs.empty()) return 1;
  std::sort(ratios.begin(), ratios.end());
  const double med = median(retryMs);
  std::printf(
      "stunt level %d, car 6: retry key to driving again %.0f ms (median of %zu), plain reload %.0f ms, "
      "ratio %.2fx (%.2f-%.2f); goal < %.0f ms: %s\n",
      level, med, retryMs.size(), median(reloadMs), median(ratios), ratios.front(), ratios.back(), kGoalMs,
      med < kGoalMs ? "met" : "missed");
  return status;
}
