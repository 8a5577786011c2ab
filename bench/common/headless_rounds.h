#pragma once
// What the headless level benchmarks share. A round plays a scene for some game seconds and
// times it; its baseline, in the rounds between, loads the same scene the same way and then
// steps the scene's own Bullet world alone for as many 0.02 s steps, the engine's frame (game
// logic, drivers, triggers and contacts, scripts) left out. The baseline is a floor, not the
// same work: its cars keep the inputs they last had, so it says what share of the frame is the
// physics, while the goal is the game seconds per wall second.
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "app/script.h"
#include "common/peak_memory.h"
#include "common/rounds.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace velmora::bench {

struct HeadlessFigures {
  std::vector<double> gameRates;  // game seconds per wall second, the game's rounds
  std::vector<double> bareRates;  // the same, Bullet's step alone
};

// Times the game's frames until `done` says so (or `maxGameSeconds` pass); the game seconds
// covered and the wall seconds they took.
struct Timed {
  double gameSeconds = 0.0, wallSeconds = 0.0;
  double rate() const { return wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0; }
};

inline Timed timeFrames(app::Session& session, double maxGameSeconds, const std::function<bool()>& done,
                        const std::function<void(int)>& eachFrame = {}) {
  auto& world = session.app().world();
  const double startGame = world.time().time;
  const auto start = std::chrono::steady_clock::now();
  for (int f = 0; !done() && world.time().time - startGame < maxGameSeconds; ++f) {
    if (eachFrame) eachFrame(f);
    session.frames(1);
  }
  Timed t;
  t.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  t.gameSeconds = world.time().time - startGame;
  return t;
}

// The baseline's round: the scene's Bullet world stepped alone for `gameSeconds`.
inline Timed timeBareSteps(app::Session& session, double gameSeconds) {
  auto* physics = session.app().world().service<engine::physics::PhysicsWorld>();
  if (!physics) return {};
  btDiscreteDynamicsWorld& bullet = physics->bulletWorld();
  const int steps = engine::core::Time::headlessFrames(gameSeconds);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < steps; ++i) bullet.stepSimulation(0.02f, 0, 0.02f);
  Timed t;
  t.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  t.gameSeconds = steps * 0.02;
  return t;
}

// The summary lines: the game's median rate with its spread and goal, Bullet's alone, and the
// process's peak memory.
inline void printHeadless(const HeadlessFigures& f, double goal) {
  const double rate = median(f.gameRates);
  std::printf("game seconds per wall second: median %.0f (%s over %zu rounds; goal >= %.0f)%s\n", rate,
              spread(f.gameRates, "%.0f").c_str(), f.gameRates.size(), goal, missed(rate >= goal));
  if (!f.bareRates.empty()) {
    const double bare = median(f.bareRates);
    std::printf(
        "the same scene's Bullet world stepped alone: median %.0f (%s); the game's frame %.2fx the bare step "
        "(%s over the rounds)\n",
        bare, spread(f.bareRates, "%.0f").c_str(), median(perRoundRatios(f.bareRates, f.gameRates)),
        spread(perRoundRatios(f.bareRates, f.gameRates)).c_str());
  }
  std::printf("peak memory: %.1f MB\n", peakMemoryMB());
}

}  // namespace velmora::bench
