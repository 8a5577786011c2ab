/*
 * Turns a seed text into numbers and plays a fixed list of level and car pairs on each seed, all
 * in one scratch session. Every fight goes through fightDerby; its row is printed at once and a
 * short cell is kept for the closing table. A single fight not won in time makes the whole run
 * return false.
 */
#include "app/derby_table.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <spdlog/fmt/fmt.h>

#include "app/derby_fight.h"
#include "app/scratch_session.h"
#include "game/level/data/derby_level_data.h"

namespace velmora::app {

namespace {

struct Run {
  int level, car;
};

// Car 0, the car every player starts with, proves the first arenas.
constexpr int kCar0LastLevel = 3;

}  // namespace

// Each turn of the loop cuts one item off the front; an item without a dash is a range of one.
// "1-3,8" gives 1, 2, 3, 8, and repeated seeds are kept, so "3,3" plays seed 3 twice.
std::optional<std::vector<std::uint64_t>> parseSeedList(std::string_view text) {
  std::vector<std::uint64_t> out;
  auto number = [](std::string_view digits) -> std::optional<std::uint64_t> {
    std::uint64_t v = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    // from_chars stops at the first character that is no digit, so the end must be reached too:
    // "4x" is refused, and so is the empty part before the dash in "-5".
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return v;
  };
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    if (comma != std::string_view::npos && text.empty()) return std::nullopt;  // a trailing comma
    const std::size_t dash = item.find('-');
    const auto from = number(item.substr(0, dash));
    const auto to = dash == std::string_view::npos ? from : number(item.substr(dash + 1));
    // The width is checked before the loop, so a huge range is refused without being built:
    // "1-1000" passes with a difference of 999, "1-1001" does not.
    if (!from || !to || *to < *from || *to - *from >= kMaxTableSeeds) return std::nullopt;
    for (std::uint64_t s = *from;; ++s) {
      out.push_back(s);
      if (out.size() > kMaxTableSeeds) return std::nullopt;
      // Leaving on equality keeps a range that ends at the largest 64-bit value from wrapping
      // round to 0 and going on.
      if (s == *to) break;
    }
  }
  if (out.empty()) return std::nullopt;
  return out;
}

bool runDerbyTable(const AppOptions& options, const std::vector<std::uint64_t>& seeds, std::ostream& out) {
  return inScratchSession(options, out, [&](Session& session, const AppOptions& o) {
    std::vector<Run> runs;
    for (int level = 1; level <= game::level::derbyLevelCount(o.assetsDir); ++level) runs.push_back({level, 10});
    for (int level = 1; level <= kCar0LastLevel; ++level) runs.push_back({level, 0});
    const std::vector<std::uint64_t> played = seeds.empty() ? std::vector<std::uint64_t>{o.seed} : seeds;
    out << fmt::format("{} runs a seed: the derby autopilot with car 10 on every arena, car 0 on arenas 1-{}\n",
                       runs.size(), kCar0LastLevel);
    // By run, the time used on each seed, or how it was not won.
    std::vector<std::vector<std::string>> summary(runs.size());
    int failed = 0;
    for (std::uint64_t seed : played) {
      out << fmt::format("seed {}\n", seed);
      out << "level  car  result       time used  limit  opponents  by ram  by rocket  by fall  health left  chances "
             "used  righted\n";
      for (std::size_t i = 0; i < runs.size(); ++i) {
        const Run& run = runs[i];
        const DerbyFight r = fightDerby(session, run.level, run.car, seed);
        const bool ok = r.wonInTime();
        failed += ok ? 0 : 1;
        // Cells are added in seed order, so the k-th cell of a row belongs to the k-th seed column
        // of the closing table.
        summary[i].push_back(ok ? fmt::format("{:.0f}s", r.seconds) : std::string(outcomeText(r.outcome)));
        out << fmt::format("{:5}  {:3}  {:11}  {:8.1f}s  {:4.0f}s  {:9}  {:6}  {:9}  {:7}  {:11}  {:12}  {:7}\n",
                           run.level, run.car, outcomeText(r.outcome), r.seconds, r.limit, r.opponents, r.byRam,
                           r.byRocket, r.byFall, r.health, r.chancesUsed, r.righted);
        out.flush();
      }
    }
    if (played.size() > 1) {
      out << "time used to win, by seed\n| level | car |";
      for (std::uint64_t seed : played) out << fmt::format(" {} |", seed);
      out << "\n| --- | --- |";
      for (std::size_t k = 0; k < played.size(); ++k) out << " --- |";
      out << "\n";
      for (std::size_t i = 0; i < runs.size(); ++i) {
        out << fmt::format("| {} | {} |", runs[i].level, runs[i].car);
        for (const std::string& cell : summary[i]) out << " " << cell << " |";
        out << "\n";
      }
    }
    // With 10 arenas there are 13 runs a seed, so two seeds make a total of 26.
    const std::size_t total = runs.size() * played.size();
    out << (failed == 0 ? fmt::format("all {} runs won in time\n", total)
                        : fmt::format("{} of {} runs were not won in time\n", failed, total));
    return failed == 0;
  });
}

}  // namespace velmora::app
