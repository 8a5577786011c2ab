// Store costs against what they are built on: a write against a raw SQLite upsert with the same
// settings on the same file system, a read against an unordered_map lookup. The two kinds run
// in alternation, several rounds each, so that drift in the machine hits both alike; the median
// of the per-round ratios is printed at the end.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include "common/round_reporter.h"
#include "engine/core/log.h"
#include "engine/store/store.h"

namespace {

namespace fs = std::filesystem;
using velmora::engine::store::Store;

constexpr int kRounds = 7;
constexpr std::size_t kKeyCount = 64;  // a power of two, for the cheap index below

// Keys shaped like the game's, most too long for the short-string buffer.
const std::vector<std::string>& benchKeys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> made;
    for (std::size_t i = 0; i < kKeyCount; ++i) made.push_back("Track" + std::to_string(i) + ".BestLapMs");
    return made;
  }();
  return keys;
}

struct BenchDirs {
  fs::path root;
  BenchDirs() {
    std::string pattern = (fs::temp_directory_path() / "velmora-store-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    root = pattern;
  }
  ~BenchDirs() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

BenchDirs* gDirs = nullptr;

// The baseline: what the store does for a write, without the store around it.
class RawUpsert {
 public:
  explicit RawUpsert(const fs::path& dir) {
    fs::create_directories(dir);
    check(sqlite3_open_v2((dir / "raw.db").c_str(), &db_,
                          SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr));
    // The store's settings, so that both pay for the same syncs.
    check(sqlite3_exec(db_,
                       "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;"
                       "PRAGMA wal_autocheckpoint = 0; PRAGMA journal_size_limit = 1048576;"
                       "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT "
                       "NULL) WITHOUT ROWID",
                       nullptr, nullptr, nullptr));
    check(sqlite3_prepare_v3(db_,
                             "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                             "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                             -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr));
  }
  ~RawUpsert() {
    sqlite3_finalize(upsert_);
    sqlite3_close(db_);
  }
  void write(const std::string& key, int value) {
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, value);
    if (sqlite3_step(upsert_) != SQLITE_DONE) std::abort();
    sqlite3_reset(upsert_);
  }
  void checkpoint() { sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr); }

 private:
  void check(int rc) {
    if (rc != SQLITE_OK) {
      std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db_));
      std::abort();
    }
  }
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
};

RawUpsert& rawUpsert() {
  static RawUpsert raw(gDirs->root / "raw");
  return raw;
}

Store& benchStore() {
  static const std::unique_ptr<Store> store = [] {
    auto opened = Store::open(gDirs->root / "store");
    for (std::size_t i = 0; i < kKeyCount; ++i) opened->setInt(benchKeys()[i], static_cast<int>(i));
    return opened;
  }();
  return *store;
}

const std::unordered_map<std::string, int>& benchMap() {
  static const std::unordered_map<std::string, int> map = [] {
    std::unordered_map<std::string, int> made;
    for (std::size_t i = 0; i < kKeyCount; ++i) made.emplace(benchKeys()[i], static_cast<int>(i));
    return made;
  }();
  return map;
}

void rawUpsertWrite(benchmark::State& state) {
  RawUpsert& raw = rawUpsert();
  raw.checkpoint();  // each round starts from an empty journal, like the store's below
  const auto& keys = benchKeys();
  int i = 0;
  for (auto _ : state) {
    raw.write(keys[i & (kKeyCount - 1)], i);
    ++i;
  }
}

void storeWrite(benchmark::State& state) {
  Store& store = benchStore();
  store.checkpoint();
  const auto& keys = benchKeys();
  int i = 0;
  for (auto _ : state) {
    if (!store.setInt(keys[i & (kKeyCount - 1)], i)) state.SkipWithError("write failed");
    ++i;
  }
}

void mapLookup(benchmark::State& state) {
  const auto& map = benchMap();
  const auto& keys = benchKeys();
  std::size_t i = 0;
  for (auto _ : state) {
    const auto it = map.find(keys[i++ & (kKeyCount - 1)]);
    int value = it != map.end() ? it->second : 0;
    benchmark::DoNotOptimize(value);
  }
}

void storeRead(benchmark::State& state) {
  const Store& store = benchStore();
  const auto& keys = benchKeys();
  std::size_t i = 0;
  for (auto _ : state) {
    int value = store.getInt(keys[i++ & (kKeyCount - 1)]);
    benchmark::DoNotOptimize(value);
  }
}

using velmora::bench::CollectingReporter;

// Prints the ratio line; false when a kind has no run to compare.
bool printRatio(const CollectingReporter& reporter, const char* measured, const char* baseline, const char* label,
                double goal) {
  const auto figure = velmora::bench::ratioOf(reporter, measured, baseline);
  if (!figure) {
    std::fprintf(stderr, "%s: nothing measured\n", label);
    return false;
  }
  std::printf("%s: %.2fx (%s over the rounds; goal <= %.1f)%s\n", label, figure->ratio, figure->spread.c_str(), goal,
              velmora::bench::missed(figure->ratio <= goal));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  velmora::engine::core::setConsoleLogging(false);
  const auto options = velmora::bench::parseBenchOptions(argc, argv, kRounds);
  const double writeSeconds = velmora::bench::minTimeSeconds(options, 0.25);
  const double readSeconds = velmora::bench::minTimeSeconds(options, 0.5);
  BenchDirs dirs;
  gDirs = &dirs;
  for (int round = 1; round <= options.rounds; ++round) {
    const std::string suffix = "/round" + std::to_string(round);
    // Swapping who goes first each round cancels any advantage of going second.
    const bool storeFirst = round % 2 == 0;
    for (int slot = 0; slot < 2; ++slot) {
      if ((slot == 0) == storeFirst) {
        benchmark::RegisterBenchmark(("write/store" + suffix).c_str(), storeWrite)->MinTime(writeSeconds);
      } else {
        benchmark::RegisterBenchmark(("write/raw_upsert" + suffix).c_str(), rawUpsertWrite)->MinTime(writeSeconds);
      }
    }
    for (int slot = 0; slot < 2; ++slot) {
      if ((slot == 0) == storeFirst) {
        benchmark::RegisterBenchmark(("read/store" + suffix).c_str(), storeRead)->MinTime(readSeconds);
      } else {
        benchmark::RegisterBenchmark(("read/map_lookup" + suffix).c_str(), mapLookup)->MinTime(readSeconds);
      }
    }
  }
  benchmark::Initialize(&argc, argv);
  CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("\n");
  const bool write = printRatio(reporter, "write/store", "write/raw_upsert", "store write / raw upsert", 1.3);
  const bool read = printRatio(reporter, "read/store", "read/map_lookup", "store read / map lookup", 2.0);
  return write && read ? 0 : velmora::bench::kCannotMeasure;
}
