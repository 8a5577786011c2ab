// Kills the monkey soak with SIGKILL at random moments and starts it again on the same data
// folder; after each kill it opens the store as the next start would and checks that every write
// acknowledged before the kill is there (a write in the commit the kill interrupted may or may
// not be). Prints the figures at the end; exits 1 on any report.
//
//   velmora_monkey_kill VELMORA [--runs N] [--seed S] [--seconds T] [--data-dir DIR]
//
// Run i soaks with seed S + i for T seconds of game time, killed after a random real delay up
// to the time such a run takes (some run to their end). Runs also meet the faults the store must
// survive, each picked at random:
// - another program holds the store's write lock for a while (the game's writes wait, none is lost);
// - prefs.lock is removed while the game runs, and a second game on the folder must be refused;
// - a backup with a name the game did not make sits in backups/ (it must stay, and steer nothing);
// - the store's header names no text encoding (byte 59), so the start must restore the newest
//   good backup: what that backup holds is then what the run starts from.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/write_log.h"
#include "engine/core/log.h"
#include "engine/store/store.h"
#include "game/state/records.h"

namespace {

namespace fs = std::filesystem;
using velmora::engine::store::Store;

// A value as the monkey writes it ("i:N", "t:TEXT"), or absent.
using Value = std::optional<std::string>;

std::map<std::string, std::string> storeContents(const Store& store) {
  std::map<std::string, std::string> out;
  for (const Store::Entry& entry : store.entries())
    out[velmora::app::logWord(entry.key)] = velmora::app::logValue(entry.value);
  return out;
}

struct Figures {
  int runs = 0, sceneLoads = 0, kills = 0, reports = 0;
  long writesChecked = 0;
  int locksHeld = 0, locksRemoved = 0, foreignBackups = 0, headersSpoiled = 0;
  long recordsChecked = 0;  // records (best times, fastest wins, air times) found as acknowledged
};

// A backup name the game never makes: it must stay where it is and never steer the numbering.
constexpr const char* kForeignBackupName = "prefs-999999999999999999.db";

bool gameBackupName(const std::string& name) {
  if (name == kForeignBackupName) return true;
  if (!name.starts_with("prefs-") || !name.ends_with(".db") || name.size() != 17) return false;
  return std::all_of(name.begin() + 6, name.begin() + 14, [](char c) { return c >= '0' && c <= '9'; });
}

// The files in backups/ but what a backup cut short by a kill leaves (prefs-N.db.tmp...).
std::vector<fs::path> backupFolderNames(const fs::path& dataDir) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (auto it = fs::directory_iterator(dataDir / "backups", ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.find(".tmp") == std::string::npos) out.push_back(it->path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The game's own numbered backups, oldest first.
std::vector<fs::path> gameBackups(const fs::path& dataDir) {
  std::vector<fs::path> out = backupFolderNames(dataDir);
  std::erase_if(out, [](const fs::path& p) {
    return !gameBackupName(p.filename().string()) || p.filename() == kForeignBackupName;
  });
  return out;
}

// What the store holds once the newest good backup is restored: the start after a damaged header
// must come to exactly this.
std::map<std::string, std::string> newestBackupContents(const fs::path& dataDir) {
  char pattern[] = "/tmp/velmora-monkey-backup-XXXXXX";
  if (!::mkdtemp(pattern)) std::abort();
  const fs::path scratch = pattern;
  fs::copy(dataDir / "backups", scratch / "backups");
  std::map<std::string, std::string> contents;
  {
    auto store = Store::open(scratch);
    contents = storeContents(*store);
  }
  fs::remove_all(scratch);
  return contents;
}

fs::path fileWithSuffix(const fs::path& file, const char* suffix) { return fs::path(file.string() + suffix); }

// Folds a journal a kill left into the store, as the next start's reads would see it; true when
// the store is one whole file afterwards.
bool foldJournal(const fs::path& store) {
  if (!fs::exists(store)) return false;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
  }
  sqlite3_close(db);
  std::error_code ec;
  return !fs::exists(fileWithSuffix(store, "-wal")) || fs::file_size(fileWithSuffix(store, "-wal"), ec) == 0;
}

void spoilTextEncoding(const fs::path& store) {
  std::FILE* file = std::fopen(store.c_str(), "r+b");
  if (!file) return;
  std::fseek(file, 59, SEEK_SET);
  std::fputc(4, file);
  std::fclose(file);
}

// Another program on the store: holds its write lock from `from` until `until`.
struct LockHolder {
  sqlite3* db = nullptr;
  std::chrono::steady_clock::time_point from, until;
  bool done = false;

  void step(const fs::path& store, std::chrono::steady_clock::time_point now) {
    if (done || now < from) return;
    if (!db) {
      if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        release();
        return;
      }
      sqlite3_busy_timeout(db, 50);
      if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) release();
      return;
    }
    if (now >= until) release();
  }
  void release() {
    if (db) {
      sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
      sqlite3_close(db);
    }
    db = nullptr;
    done = true;
  }
};

// The player's records, checked like every key and counted apart, so that a soak that never
// kept one shows it.
bool isRecordKey(const std::string& key) {
  namespace rk = velmora::game::state::record_keys;
  for (std::string_view prefix : {rk::BEST_TIME_STUNT, rk::BEST_TIME_RACE, rk::BEST_WIN_DERBY, rk::BEST_AIR_STUNT})
    if (key.rfind(prefix, 0) == 0) return true;
  return false;
}

// What one run's output promised: the store after its acknowledged writes, and what the writes
// pending at the kill could have left instead.
struct Promise {
  std::map<std::string, std::string> acknowledged;
  std::map<std::string, std::set<Value>> mayBe;
  bool mayBeErased = false;
  long writes = 0;
  int sceneLoads = 0;
  std::string lastLine;
};

void readRun(const std::string& output, Promise& promise) {
  std::istringstream lines(output);
  std::vector<std::pair<std::string, Value>> pending;
  for (std::string line; std::getline(lines, line);) {
    // A line cut by the kill promised nothing.
    if (lines.eof() && !output.ends_with('\n')) break;
    promise.lastLine = line;
    std::istringstream words(line);
    std::string tag, number, key, value;
    words >> tag >> number >> key >> value;
    if (tag == "S") ++promise.sceneLoads;
    if (tag == "P") pending.emplace_back(key, value == "-" ? Value() : Value(value));
    if (tag == "U") pending.clear();
    if (tag == "W") {
      ++promise.writes;
      if (key == "*") {
        promise.acknowledged.clear();
      } else if (value == "-") {
        promise.acknowledged.erase(key);
      } else {
        promise.acknowledged[key] = value;
      }
      if (!pending.empty()) pending.erase(pending.begin());
    }
  }
  promise.mayBe.clear();
  promise.mayBeErased = false;
  for (const auto& [key, value] : pending) {
    if (key == "*") promise.mayBeErased = true;
    promise.mayBe[key].insert(value);
  }
}

// Runs the monkey until it ends or the kill; returns its output and whether it was killed.
// What happens to a run while it goes: a lock held, the lock file removed (when set).
struct RunFaults {
  std::optional<LockHolder> lock;
  std::optional<std::chrono::steady_clock::time_point> removeLockAt;
  std::string report;  // what went wrong, if anything
};

// Removes prefs.lock and opens a second store on the folder, which the running game must refuse;
// true if it opened.
bool removeLockAndTrySecondGame(const fs::path& dataDir) {
  std::error_code ec;
  fs::remove(dataDir / "prefs.lock", ec);
  try {
    auto second = Store::open(dataDir);
    return true;
  } catch (const velmora::engine::store::FolderInUse&) {
    return false;
  }
}

std::pair<std::string, bool> runOnce(const std::string& game, const fs::path& dataDir, std::uint64_t seed,
                                     double seconds, std::chrono::milliseconds killAfter, int& status,
                                     RunFaults& faults) {
  int fds[2];
  if (::pipe(fds) != 0) std::abort();
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(fds[1], STDOUT_FILENO);
    ::close(fds[0]);
    ::close(fds[1]);
    const std::string secondsText = std::to_string(seconds), seedText = std::to_string(seed);
    ::execl(game.c_str(), game.c_str(), "--monkey", secondsText.c_str(), "--seed", seedText.c_str(), "--data-dir",
            dataDir.c_str(), nullptr);
    ::_exit(127);
  }
  ::close(fds[1]);
  std::string output;
  std::atomic<bool> printed{false};
  std::thread reader([&] {
    char buffer[1 << 16];
    for (ssize_t got; (got = ::read(fds[0], buffer, sizeof buffer)) > 0;) {
      output.append(buffer, got);
      printed = true;
    }
  });
  const auto deadline = std::chrono::steady_clock::now() + killAfter;
  bool killed = false;
  while (true) {
    if (::waitpid(child, &status, WNOHANG) == child) break;
    const auto now = std::chrono::steady_clock::now();
    if (faults.lock) faults.lock->step(dataDir / "prefs.db", now);
    // Once the game has its store (it printed), so the second store never beats it to the folder.
    if (faults.removeLockAt && now >= *faults.removeLockAt && printed) {
      faults.removeLockAt.reset();
      if (removeLockAndTrySecondGame(dataDir)) {
        // Only a game still running must have kept the second one out.
        if (::waitpid(child, &status, WNOHANG) == child) break;
        faults.report = "a second store opened on the folder after prefs.lock was removed";
      }
    }
    if (now >= deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  reader.join();
  ::close(fds[0]);
  if (faults.lock) faults.lock->release();
  return {output, killed};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s VELMORA [--runs N] [--seed S] [--seconds T] [--data-dir DIR]\n", argv[0]);
    return 2;
  }
  const std::string game = argv[1];
  int runs = 10;
  std::uint64_t seed = 1;
  double seconds = 60.0;
  fs::path dataDir;
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string option = argv[i], value = argv[i + 1];
    if (option == "--runs")
      runs = std::atoi(value.c_str());
    else if (option == "--seed")
      seed = std::strtoull(value.c_str(), nullptr, 10);
    else if (option == "--seconds")
      seconds = std::atof(value.c_str());
    else if (option == "--data-dir")
      dataDir = value;
    else {
      std::fprintf(stderr, "unknown option %s\n", option.c_str());
      return 2;
    }
  }
  const bool scratch = dataDir.empty();
  if (scratch) {
    char pattern[] = "/tmp/velmora-monkey-kill-XXXXXX";
    if (!::mkdtemp(pattern)) return 2;
    dataDir = pattern;
  }
  velmora::engine::core::setConsoleLogging(false);

  std::mt19937_64 random(seed);
  Figures figures;
  Promise promise;
  {
    auto store = Store::open(dataDir);
    promise.acknowledged = storeContents(*store);
  }
  // How long a whole run takes on this machine, measured by the first one (not killed).
  std::chrono::milliseconds runTime{0};
  bool foreignPlaced = false;
  for (int run = 0; run < runs; ++run) {
    const std::uint64_t runSeed = seed + static_cast<std::uint64_t>(run);
    const auto start = std::chrono::steady_clock::now();
    const auto killAfter = run == 0 ? std::chrono::milliseconds(24 * 3600 * 1000)
                                    : std::chrono::milliseconds(std::uniform_int_distribution<long>(
                                          1, std::max<long>(2, runTime.count() * 11 / 10))(random));
    RunFaults faults;
    bool spoiled = false;
    if (run > 0) {
      const auto within = [&](long lo, long hi) {
        return std::chrono::milliseconds(std::uniform_int_distribution<long>(lo, std::max(lo, hi))(random));
      };
      std::uniform_real_distribution<double> unit(0.0, 1.0);
      if (unit(random) < 0.15) {
        faults.lock = LockHolder{};
        faults.lock->from = start + within(0, runTime.count());
        faults.lock->until = faults.lock->from + within(100, 3000);
        ++figures.locksHeld;
      }
      if (unit(random) < 0.1) {
        faults.removeLockAt = start + within(0, runTime.count());
        ++figures.locksRemoved;
      }
      const std::vector<fs::path> backups = gameBackups(dataDir);
      if (!foreignPlaced && !backups.empty() && unit(random) < 0.1) {
        fs::copy_file(backups.back(), dataDir / "backups" / kForeignBackupName);
        foreignPlaced = true;
        ++figures.foreignBackups;
      }
      // Only on a store folded whole: page 1 in a journal left by a kill would mask the byte.
      if (!backups.empty() && unit(random) < 0.05 && foldJournal(dataDir / "prefs.db")) {
        promise.acknowledged = newestBackupContents(dataDir);
        spoilTextEncoding(dataDir / "prefs.db");
        spoiled = true;
        ++figures.headersSpoiled;
      }
    }
    int status = 0;
    const auto [output, killed] = runOnce(game, dataDir, runSeed, seconds, killAfter, status, faults);
    if (!faults.report.empty()) {
      ++figures.reports;
      std::printf("report: run %d (seed %llu): %s\n", run, static_cast<unsigned long long>(runSeed),
                  faults.report.c_str());
    }
    if (run == 0)
      runTime = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    ++figures.runs;
    if (killed) ++figures.kills;
    readRun(output, promise);
    figures.sceneLoads += promise.sceneLoads;
    promise.sceneLoads = 0;
    if (!killed && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
      ++figures.reports;
      std::printf("report: run %d (seed %llu) ended with status %d: %s\n", run,
                  static_cast<unsigned long long>(runSeed), status, promise.lastLine.c_str());
    }

    // The next start, as the game makes it.
    std::vector<std::string> notices;
    std::map<std::string, std::string> found;
    {
      auto store = Store::open(dataDir, [&notices](const std::string& message) { notices.push_back(message); });
      found = storeContents(*store);
    }
    for (const std::string& notice : notices) {
      // Killed before the game got to the damaged header, or in the middle of moving it aside, the
      // recovery falls to this start.
      if (spoiled && (notice.starts_with("Saved progress was damaged and has been restored") ||
                      notice.starts_with("Saved progress was missing and has been restored"))) {
        continue;
      }
      ++figures.reports;
      std::printf("report: run %d (seed %llu)%s: the next start said \"%s\"\n", run,
                  static_cast<unsigned long long>(runSeed), spoiled ? " (header spoiled)" : "", notice.c_str());
    }
    std::set<std::string> keys;
    for (const auto& [key, value] : promise.acknowledged) keys.insert(key);
    for (const auto& [key, value] : found) keys.insert(key);
    for (const auto& [key, values] : promise.mayBe) keys.insert(key);
    for (const std::string& key : keys) {
      const auto promised = promise.acknowledged.find(key);
      const auto there = found.find(key);
      const Value want = promised == promise.acknowledged.end() ? Value() : Value(promised->second);
      const Value have = there == found.end() ? Value() : Value(there->second);
      if (have == want) {
        if (want && isRecordKey(key)) ++figures.recordsChecked;
        continue;
      }
      const auto may = promise.mayBe.find(key);
      if (may != promise.mayBe.end() && may->second.count(have)) continue;
      if (promise.mayBeErased && !have) continue;
      ++figures.reports;
      std::printf("report: run %d (seed %llu): %s is %s after the kill, %s was acknowledged\n", run,
                  static_cast<unsigned long long>(runSeed), key.c_str(), have ? have->c_str() : "absent",
                  want ? want->c_str() : "absent");
    }
    // Backups carry only the game's own names, and the foreign one stays where it was put.
    for (const fs::path& file : backupFolderNames(dataDir)) {
      const std::string name = file.filename().string();
      if (gameBackupName(name)) continue;
      ++figures.reports;
      std::printf("report: run %d (seed %llu): backups/%s is not a name the game makes\n", run,
                  static_cast<unsigned long long>(runSeed), name.c_str());
    }
    if (foreignPlaced && !fs::exists(dataDir / "backups" / kForeignBackupName)) {
      ++figures.reports;
      foreignPlaced = false;
      std::printf("report: run %d (seed %llu): the foreign backup %s was removed\n", run,
                  static_cast<unsigned long long>(runSeed), kForeignBackupName);
    }
    figures.writesChecked += promise.writes;
    promise.writes = 0;
    // From here the store is what the next run starts from.
    promise.acknowledged = found;
    promise.mayBe.clear();
    promise.mayBeErased = false;
  }
  if (scratch) fs::remove_all(dataDir);
  std::printf(
      "monkey under kills: %d runs, %d scene loads, %d kills survived, %ld writes checked, %ld records "
      "checked, %d locks held, %d lock files removed, %d foreign backups, %d headers spoiled, %d reports\n",
      figures.runs, figures.sceneLoads, figures.kills, figures.writesChecked, figures.recordsChecked, figures.locksHeld,
      figures.locksRemoved, figures.foreignBackups, figures.headersSpoiled, figures.reports);
  return figures.reports == 0 ? 0 : 1;
}
