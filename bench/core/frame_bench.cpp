// The cost of a frame with 10,000 components whose every-frame call does nothing, against a
// plain loop of 10,000 virtual calls: the engine's own overhead per component per frame.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "common/round_reporter.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "plain_loop.h"

namespace {

using namespace velmora::engine::core;

constexpr int kComponents = 10000;

class Idle : public Component {
  VELMORA_COMPONENT(Idle)
 protected:
  void update() override {}
};

// The plain objects are made in plain_loop.cpp, out of sight, so that the compiler makes real
// virtual calls, as it must for components, instead of guessing the one target and inlining it.

void BM_EngineFrame(benchmark::State& state) {
  World world;
  for (int i = 0; i < kComponents; ++i) world.createObject("Idle").addComponent<Idle>();
  world.runFrame();
  for (auto _ : state) world.runFrame();
  state.SetItemsProcessed(state.iterations() * kComponents);
}

void BM_PlainVirtualLoop(benchmark::State& state) {
  std::vector<std::unique_ptr<Plain>> items = makePlainObjects(kComponents);
  for (auto _ : state) {
    for (auto& p : items) p->update();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kComponents);
}

}  // namespace

int main(int argc, char** argv) {
  setConsoleLogging(false);
  const auto options = velmora::bench::parseBenchOptions(argc, argv, 7);
  const double seconds = velmora::bench::minTimeSeconds(options, 0.2);
  for (int round = 1; round <= options.rounds; ++round) {
    const std::string suffix = "/round" + std::to_string(round);
    // Swapping who goes first each round cancels any advantage of going second.
    const bool engineFirst = round % 2 == 1;
    for (int slot = 0; slot < 2; ++slot) {
      if ((slot == 0) == engineFirst) {
        benchmark::RegisterBenchmark(("engine_frame" + suffix).c_str(), BM_EngineFrame)->MinTime(seconds);
      } else {
        benchmark::RegisterBenchmark(("plain_virtual_loop" + suffix).c_str(), BM_PlainVirtualLoop)->MinTime(seconds);
      }
    }
  }
  benchmark::Initialize(&argc, argv);
  velmora::bench::CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const auto figure = velmora::bench::ratioOf(reporter, "engine_frame", "plain_virtual_loop");
  if (!figure) {
    std::fprintf(stderr, "nothing measured\n");
    return velmora::bench::kCannotMeasure;
  }
  std::printf(
      "\nframe of %d idle components / plain virtual loop: %.2fx (%s over the rounds; %.1f against %.1f us; "
      "goal <= 3)%s\n",
      kComponents, figure->ratio, figure->spread.c_str(), figure->measuredMedian / 1000.0,
      figure->baselineMedian / 1000.0, velmora::bench::missed(figure->ratio <= 3.0));
  return 0;
}
