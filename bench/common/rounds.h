#pragma once
// What every benchmark shares: its command line, the alternating rounds of the measured kind and
// its baseline in one process, the median and spread it prints, and the exit code.
//
// `--smoke` runs one short round of each kind: the test command runs every benchmark so, so that a
// benchmark that can no longer measure (a scene that will not load, a car that never finishes)
// fails the suite; its figures are not judged there. A benchmark that cannot measure exits with
// kCannotMeasure and says why on stderr, never prints a figure of nothing.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace velmora::bench {

inline constexpr int kCannotMeasure = 2;

struct BenchOptions {
  bool smoke = false;
  int rounds = 1;
  std::vector<std::string> args;  // what is left once the options are taken out
};

// Takes `--smoke` out of the command line (Google Benchmark's own flags stay in argv for it) and
// keeps the other plain words. Smoke runs make one round.
inline BenchOptions parseBenchOptions(int& argc, char** argv, int defaultRounds) {
  BenchOptions o;
  o.rounds = defaultRounds;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--smoke") == 0) {
      o.smoke = true;
      continue;
    }
    if (std::strncmp(argv[i], "--benchmark_", 12) != 0) o.args.emplace_back(argv[i]);
    argv[kept++] = argv[i];
  }
  argc = kept;
  if (o.smoke) o.rounds = 1;
  return o;
}

inline double median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Lowest and highest of the values, as "a-b".
inline std::string spread(std::vector<double> values, const char* format = "%.2f") {
  if (values.empty()) return "-";
  const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
  char a[32], b[32];
  std::snprintf(a, sizeof a, format, *lo);
  std::snprintf(b, sizeof b, format, *hi);
  return std::string(a) + "-" + b;
}

// Round by round, measured over baseline.
inline std::vector<double> perRoundRatios(const std::vector<double>& measured, const std::vector<double>& baseline) {
  std::vector<double> r;
  for (std::size_t i = 0; i < std::min(measured.size(), baseline.size()); ++i)
    if (baseline[i] > 0.0) r.push_back(measured[i] / baseline[i]);
  return r;
}

// Runs `measured(round)` and `baseline(round)` round after round, swapping which goes first each
// round so that going second (a warm cache, the machine's drift) favours neither.
template <typename Measured, typename Baseline>
void alternateRounds(int rounds, Measured&& measured, Baseline&& baseline) {
  for (int round = 0; round < rounds; ++round) {
    if (round % 2 == 0) {
      measured(round);
      baseline(round);
    } else {
      baseline(round);
      measured(round);
    }
  }
}

// "  MISSED" when a figure misses its goal, for the summary lines.
inline const char* missed(bool met) { return met ? "" : "  MISSED"; }

}  // namespace velmora::bench
