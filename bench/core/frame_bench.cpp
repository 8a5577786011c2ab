// The cost of a frame with 10,000 components whose every-frame call does nothing, against a
// plain loop of 10,000 virtual calls: the engine's own overhead per component per frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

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

BENCHMARK(BM_EngineFrame);
BENCHMARK(BM_PlainVirtualLoop);

// Collects each run's time per iteration so the ratio can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> nsPerIteration;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs) nsPerIteration[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  setConsoleLogging(false);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double engine = reporter.nsPerIteration["BM_EngineFrame"];
  const double plain = reporter.nsPerIteration["BM_PlainVirtualLoop"];
  if (engine > 0 && plain > 0) {
    std::printf("frame of %d idle components / plain virtual loop: %.2fx (goal <= 3)\n", kComponents, engine / plain);
  }
  benchmark::Shutdown();
  return 0;
}
