#pragma once
// What the Google Benchmark programs share: a reporter that shows the runs as usual and keeps
// each run's time per iteration by name (rounds "name/roundN" pooled under "name"), and the
// per-round ratio of two kinds with its spread.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "common/rounds.h"

namespace velmora::bench {

class CollectingReporter : public benchmark::ConsoleReporter {
 public:
  CollectingReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

  std::map<std::string, std::vector<double>> timesByKind;

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      const std::string name = run.benchmark_name();
      timesByKind[name.substr(0, name.find("/round"))].push_back(run.GetAdjustedRealTime());
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

struct RatioFigure {
  double ratio = 0.0;  // the median of the per-round ratios
  std::string spread;  // their lowest and highest
  double measuredMedian = 0.0, baselineMedian = 0.0;
};

// The median of the per-round ratios: the two runs of a round are next to each other in time,
// so a round's ratio is the least disturbed by what else the machine is doing. Nothing when
// either kind has no run.
inline std::optional<RatioFigure> ratioOf(const CollectingReporter& reporter, const std::string& measured,
                                          const std::string& baseline) {
  const auto a = reporter.timesByKind.find(measured);
  const auto b = reporter.timesByKind.find(baseline);
  if (a == reporter.timesByKind.end() || b == reporter.timesByKind.end()) return std::nullopt;
  const std::vector<double> ratios = perRoundRatios(a->second, b->second);
  if (ratios.empty()) return std::nullopt;
  return RatioFigure{median(ratios), spread(ratios), median(a->second), median(b->second)};
}

// How long Google Benchmark runs each round: the benchmark's own time, or a glance when smoking.
inline double minTimeSeconds(const BenchOptions& options, double seconds) { return options.smoke ? 0.005 : seconds; }

}  // namespace velmora::bench
