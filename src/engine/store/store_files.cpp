/*
 * Gives stores and backups their final names only once they are whole. Backups, fresh stores and
 * restored stores take the same path: clear a scratch name, fill it, sync it, rename it without
 * replacing anything, then sync the folder. For backups that path is split into beginBackup,
 * copyStoreTo and publishBackup, which must run in that order, as takeBackup does. Nothing is
 * remembered between calls: the next free number is worked out from the folder's listing each
 * time.
 */
#include "engine/store/store_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/store/store_check.h"
#include "engine/store/store_schema.h"

namespace velmora::engine::store::detail {
namespace {

using core::logError;
using core::logWarn;

constexpr const char* kBackupPrefix = "prefs-";
constexpr const char* kBackupSuffix = ".db";
constexpr const char* kCorruptInfix = ".corrupt-";
constexpr const char* kBackupSql = "VACUUM INTO ?1";

// The files SQLite keeps beside a database. A leftover journal would be played back onto the
// next file of that name, so they always move (or go) together.
constexpr const char* kCompanionSuffixes[] = {"", "-wal", "-shm", "-journal"};

bool allDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The game numbers its backups with exactly this many digits. A name with more (or fewer) is not
// one the game made: counting it would steer the sequence to numbers the game cannot name.
constexpr std::size_t kBackupDigits = 8;
// The largest number that kBackupDigits digits can write, so the two constants must change
// together.
constexpr std::uint64_t kLastBackupNumber = 99'999'999;

// The part between prefix and suffix: "prefs-00000012.db" gives "00000012". The prefix ends in '-'
// and the suffix starts with '.', so they cannot overlap and the length cannot go below zero. The
// result points into `name` and lives no longer than it does.
std::string_view backupMiddle(std::string_view name) {
  if (!name.starts_with(kBackupPrefix) || !name.ends_with(kBackupSuffix)) return {};
  return name.substr(std::strlen(kBackupPrefix), name.size() - std::strlen(kBackupPrefix) - std::strlen(kBackupSuffix));
}

// The number of a backup the game numbered, or nothing for any other name.
std::optional<std::uint64_t> backupNumber(std::string_view name) {
  const std::string_view middle = backupMiddle(name);
  if (!allDigits(middle) || middle.size() != kBackupDigits) return std::nullopt;
  // Eight digits fit in 64 bits, so stoull cannot throw here.
  return std::stoull(std::string(middle));
}

// A name from an earlier version, which named backups by the clock: prefs-<YYYYMMDD>T<HHMMSS>Z-NNN.db.
bool clockNamedBackup(std::string_view name) {
  const std::string_view middle = backupMiddle(name);
  // The length is tested first because the fixed offsets rely on it: 8 + 1 + 6 + 2 + 3 = 20.
  return middle.size() == 20 && allDigits(middle.substr(0, 8)) && middle[8] == 'T' && allDigits(middle.substr(9, 6)) &&
         middle.substr(15, 2) == "Z-" && allDigits(middle.substr(17, 3));
}

}  // namespace

std::string fileSuffixed(const fs::path& file, const char* suffix) { return file.string() + suffix; }

// Syncing a file makes its contents last through a power loss; syncing its folder does the same
// for a rename. Callers that report a failure read errno after a false return.
bool syncPath(const fs::path& path, bool directory) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (directory ? O_DIRECTORY : 0));
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

bool renameNoReplace(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  // EINVAL means the file system does not know the flag, ENOSYS that the kernel lacks the call.
  // Any other error, such as EEXIST for a taken name, is a real refusal and must not reach the
  // plain rename below, which would replace the target.
  if (errno != EINVAL && errno != ENOSYS) return false;
  // File systems without RENAME_NOREPLACE: only the game writes in its data folder.
  if (linkOrFileExists(to)) {
    errno = EEXIST;
    return false;
  }
  std::error_code ec;
  fs::rename(from, to, ec);
  // Callers build their message from errno, so this path has to set it as the system call would.
  if (ec) errno = ec.value();
  return !ec;
}

void removeQuietly(const fs::path& path) {
  std::error_code ec;
  fs::remove(path, ec);
}

bool existsQuietly(const fs::path& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

bool linkOrFileExists(const fs::path& path) {
  std::error_code ec;
  // symlink_status looks at the link itself, where existsQuietly looks at what it points to.
  return fs::exists(fs::symlink_status(path, ec));
}

void removeWithCompanions(const fs::path& file) {
  for (const char* suffix : kCompanionSuffixes) removeQuietly(fileSuffixed(file, suffix));
}

bool anyStoreFilePresent(const fs::path& file) {
  return std::any_of(std::begin(kCompanionSuffixes), std::end(kCompanionSuffixes),
                     [&](const char* suffix) { return linkOrFileExists(fileSuffixed(file, suffix)); });
}

std::optional<fs::path> moveAside(const fs::path& file) {
  // Numbered after the ones already kept, so the newest damage has the highest number.
  const std::string base = file.filename().string() + kCorruptInfix;
  std::uint64_t next = 1;
  std::error_code ec;
  for (auto it = fs::directory_iterator(file.parent_path(), ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with(base)) continue;
    std::string_view rest = std::string_view(name).substr(base.size());
    // Cut at the first non-digit so that companions count too: "prefs.db.corrupt-7-wal" leaves
    // "7", and the next number is 8.
    rest = rest.substr(0, rest.find_first_not_of("0123456789"));
    // Up to 18 digits fit in 64 bits even after adding one; longer runs are ignored rather than
    // left to make stoull throw.
    if (allDigits(rest) && rest.size() <= 18) next = std::max<std::uint64_t>(next, std::stoull(std::string(rest)) + 1);
  }
  std::string target = file.string() + kCorruptInfix + std::to_string(next);
  // The scan may have stopped early on an error, so the name is tested directly. A number is taken
  // if even one companion exists under it, since a stray journal there would attach itself to the
  // moved store.
  for (; anyStoreFilePresent(target); ++next) target = file.string() + kCorruptInfix + std::to_string(next);
  // The empty suffix comes first, so the store itself moves before its companions. Absent files
  // are skipped, which lets a leftover journal be moved even when the store is gone.
  for (const char* suffix : kCompanionSuffixes) {
    const fs::path from = fileSuffixed(file, suffix);
    if (!linkOrFileExists(from)) continue;
    if (!renameNoReplace(from, target + suffix)) {
      logError("Store: could not move {} aside to {}{}: {}", from.string(), target, suffix, std::strerror(errno));
      return std::nullopt;
    }
  }
  syncPath(file.parent_path(), true);
  return fs::path(target);
}

std::vector<fs::path> listBackups(const fs::path& backupDir) {
  std::vector<fs::path> older;
  std::vector<std::pair<std::uint64_t, fs::path>> numbered;
  std::error_code ec;
  // A missing or unreadable folder sets `ec`, so the loop does not run and the list is empty.
  for (auto it = fs::directory_iterator(backupDir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Any other name (a person's copy, another program's file) is left alone.
    if (const std::optional<std::uint64_t> number = backupNumber(name)) {
      numbered.emplace_back(*number, it->path());
    } else if (clockNamedBackup(name)) {
      older.push_back(it->path());
    }
  }
  // The fields of a clock name have fixed widths, so sorting as text is sorting by time.
  std::sort(older.begin(), older.end());
  std::sort(numbered.begin(), numbered.end());
  for (auto& [number, path] : numbered) older.push_back(std::move(path));
  return older;
}

void removeBackupLeftovers(const fs::path& backupDir) {
  std::error_code ec;
  for (auto it = fs::directory_iterator(backupDir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // VACUUM INTO keeps a rollback journal beside its output: prefs-N.db.tmp-journal.
    if (name.ends_with(".tmp") || name.find(".tmp-") != std::string::npos) removeQuietly(it->path());
  }
}

// Only reserves names and makes the folder; copyStoreTo creates the file. If the highest backup is
// prefs-00000012.db, the target is prefs-00000013.db and the partial prefs-00000013.db.tmp.
// Clock-named backups have no number and do not raise the count.
std::optional<PendingBackup> beginBackup(const fs::path& backupDir, std::string& error) {
  std::error_code ec;
  fs::create_directories(backupDir, ec);
  if (ec) {
    error = "cannot create " + backupDir.string() + ": " + ec.message();
    return std::nullopt;
  }
  std::uint64_t next = 1;
  for (const fs::path& existing : listBackups(backupDir)) {
    if (const auto number = backupNumber(existing.filename().string()))
      next = std::max<std::uint64_t>(next, *number + 1);
  }
  // A ninth digit would make a name that backupNumber rejects, so that backup would never be
  // listed or pruned.
  if (next > kLastBackupNumber) {
    error = "the backup numbers in " + backupDir.string() + " have run out";
    return std::nullopt;
  }
  char name[48];
  std::snprintf(name, sizeof name, "%s%0*llu%s", kBackupPrefix, static_cast<int>(kBackupDigits),
                static_cast<unsigned long long>(next), kBackupSuffix);
  PendingBackup pending{backupDir / name, fileSuffixed(backupDir / name, ".tmp")};
  // VACUUM INTO refuses an output file that already has content.
  removeWithCompanions(pending.partial);
  return pending;
}

// SQLite refuses VACUUM inside a transaction, so `db` must not have one open.
int copyStoreTo(sqlite3* db, const fs::path& partial) {
  const std::string partialName = partial.string();  // bound without a copy: must outlive the step
  Statement vacuumInto;
  int rc = prepare(db, kBackupSql, vacuumInto);
  if (rc == SQLITE_OK) {
    bindText(vacuumInto.get(), 1, partialName);
    rc = sqlite3_step(vacuumInto.get());
    // VACUUM INTO returns no rows, so DONE is its success; mapping it to OK gives callers one code
    // to test.
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  return rc;
}

bool publishBackup(const PendingBackup& pending, std::string& error) {
  // VACUUM INTO does not sync its output; a backup must be whole before it gets its name.
  if (!syncPath(pending.partial, false) || !renameNoReplace(pending.partial, pending.target)) {
    error = pending.target.string() + ": " + std::strerror(errno);
    removeWithCompanions(pending.partial);
    return false;
  }
  const fs::path backupDir = pending.target.parent_path();
  syncPath(backupDir, true);
  const std::vector<fs::path> backups = listBackups(backupDir);
  // Pruning follows the rename, so a failed backup costs no older one. The sum avoids an unsigned
  // subtraction that would wrap with fewer than kMaxBackups files. With 5 backups and 3 kept, i =
  // 0 and 1 pass the test and the two oldest go.
  for (std::size_t i = 0; i + kMaxBackups < backups.size(); ++i) removeQuietly(backups[i]);
  return true;
}

bool takeBackup(sqlite3* db, const fs::path& backupDir, std::string& error) {
  const std::optional<PendingBackup> pending = beginBackup(backupDir, error);
  if (!pending) return false;
  if (copyStoreTo(db, pending->partial) != SQLITE_OK) {
    error = pending->target.string() + ": " + sqlite3_errmsg(db);
    removeWithCompanions(pending->partial);
    return false;
  }
  return publishBackup(*pending, error);
}

bool createFresh(const fs::path& file, std::string& error) {
  const fs::path partial = fileSuffixed(file, ".new");
  removeWithCompanions(partial);
  {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(partial.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    // SQLite can hand back a handle even when opening fails, and it still has to be closed, so it
    // is owned before `rc` is looked at.
    DbHandle db(raw);
    const std::string steps[] = {
        "PRAGMA application_id = " + std::to_string(kApplicationId),
        "PRAGMA user_version = " + std::to_string(kSchemaVersion),
        kCreateTableSql,
        "PRAGMA journal_mode = WAL",
    };
    for (const std::string& step : steps) {
      // After a failure the remaining steps are skipped, so `rc` and the connection's message
      // still describe the first error.
      if (rc == SQLITE_OK) rc = execute(db.get(), step);
    }
    if (rc != SQLITE_OK) {
      // The message belongs to the connection and must be read before the reset. The handle is
      // null only when SQLite could not allocate one, and then the code alone gives the text.
      error = partial.string() + ": " + (db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc));
      db.reset();
      removeWithCompanions(partial);
      return false;
    }
  }
  // The block above has closed the only connection, which folds the WAL back into the main file,
  // so renaming that single file carries the whole store.
  if (!syncPath(partial, false) || !renameNoReplace(partial, file)) {
    error = file.string() + ": " + std::strerror(errno);
    removeWithCompanions(partial);
    return false;
  }
  syncPath(file.parent_path(), true);
  return true;
}

Placed putBackupInPlace(const fs::path& backup, const fs::path& file, std::string& error) {
  const fs::path partial = fileSuffixed(file, ".restore");
  removeWithCompanions(partial);
  std::error_code ec;
  fs::copy_file(backup, partial, ec);
  if (!ec) {
    // The check writes to what it opens, so it is given the scratch copy and the backup keeps its
    // bytes.
    CheckResult check = openAndCheck(partial);
    // Closed before its files are deleted or renamed below.
    check.connection.close();
    if (check.outcome != CheckOutcome::kGood) {
      error = check.reason;
      removeWithCompanions(partial);
      // Damage condemns this backup; any other failure says something about the place, not about
      // the backup.
      return check.outcome == CheckOutcome::kDamaged ? Placed::kBackupUnusable : Placed::kFailed;
    }
    // The check committed nothing: its journal holds no write and must not follow the copy.
    for (const char* suffix : kCompanionSuffixes) {
      // The empty suffix is the copy itself and must stay.
      if (*suffix != '\0') removeQuietly(fileSuffixed(partial, suffix));
    }
    // Synced before the rename: the restored store must be whole once it has the store's name.
    if (syncPath(partial, false) && renameNoReplace(partial, file)) {
      syncPath(file.parent_path(), true);
      return Placed::kPlaced;
    }
    // Turns errno into `ec`, so that a failed sync or rename shares the ending below with a failed
    // copy.
    ec = std::error_code(errno, std::generic_category());
  }
  error = ec.message();
  removeWithCompanions(partial);
  return Placed::kFailed;
}

}  // namespace velmora::engine::store::detail
