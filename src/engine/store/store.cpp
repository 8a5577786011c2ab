#include "engine/store/store.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <optional>
#include <set>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/store/store_check.h"
#include "engine/store/store_files.h"

namespace velmora::engine::store {

using namespace detail;
using core::logError;
using core::logInfo;
using core::logWarn;

namespace {

constexpr const char* kNotSavedNotice = "Progress could not be saved.";
constexpr const char* kNotSavedFromNow = "progress will not be saved";
constexpr const char* kBusyNotice =
    "Another program is using the saved progress: it will be saved once that program lets go.";
// Each commit waits this long at most for another program's lock, well within a frame; the held
// writes are tried again at the next one. About 5 s of frames go by before the player is told.
constexpr int kFrameBusyTimeoutMs = 4;
constexpr int kBusyCommitsBeforeNotice = 250;
constexpr const char* kNotBackedUpNotice =
    "Progress is not being backed up: if the saved file is damaged, it cannot be restored.";

std::string keptAs(const std::optional<fs::path>& movedTo) {
  return movedTo ? " The damaged file was kept as " + movedTo->filename().string() + "." : std::string();
}

// A SIGXFSZ (the file-size limit reached) would end the game in the middle of a write; ignored,
// the write fails with EFBIG and is refused like one on a full disk. A handler someone else
// installed is left alone.
void refuseWritesPastTheFileSizeLimit() {
  struct sigaction current {};
  if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
  }
}

bool folderWritable(const fs::path& dir) { return ::faccessat(AT_FDCWD, dir.c_str(), W_OK, AT_EACCESS) == 0; }

// Held for as long as the store is open: one running game per data folder. The kernel lets go
// when the process ends, however it ends, so a killed game never locks the next one out.
// Two locks: one on the folder itself, held through the open folder and not through a name, so
// removing a file cannot let a second game in; and one on prefs.lock, which is what other tools
// (and earlier versions) look at.
class FolderLock {
 public:
  FolderLock() = default;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock() {
    for (const int fd : {folderFd_, fileFd_}) {
      if (fd >= 0) ::close(fd);
    }
  }

  // False only when another process holds the folder. A folder where the lock file can be
  // neither made nor opened cannot be written by anyone, so it goes without that one.
  bool take(const fs::path& dir) {
    folderFd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (!lock(folderFd_, dir)) return false;
    const fs::path file = dir / kLockFileName;
    fileFd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fileFd_ < 0) fileFd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    return lock(fileFd_, dir);
  }

 private:
  static bool lock(int fd, const fs::path& dir) {
    if (fd < 0) {
      logWarn("Store: no lock on {}: {}", dir.string(), std::strerror(errno));
      return true;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno == EINTR) continue;
      if (errno == EWOULDBLOCK) return false;
      logWarn("Store: no lock on {}: {}", dir.string(), std::strerror(errno));
      return true;
    }
    return true;
  }

  int folderFd_ = -1;
  int fileFd_ = -1;
};

}  // namespace

struct Store::Impl {
  fs::path dataDir;
  fs::path file;
  NoticeFn notice;
  FolderLock lock;
  Connection connection;  // connection.db is open only while the store can be written
  Access access = Access::kNone;
  bool saveFailureNoticed = false;
  bool backupFailureNoticed = false;
  mutable std::set<std::string, std::less<>> textReadAsNumber;  // keys already logged

  // Held writes: applied to the values at once, written to the file together at the commit.
  bool holding = false;
  std::vector<Change> held;
  std::size_t heldToldPending = 0;  // how many of them the observer has heard of as pending
  Cache valuesBeforeHeld;
  std::uint64_t undoneCommits = 0;
  int busyCommits = 0;  // commits in a row put off by another program's lock
  bool busyNoticed = false;
  CommitObserver observer;

  // The backup thread: one at a time, on its own read-only connection.
  std::thread backupThread;
  std::atomic<bool> backupRunning{false};
  std::atomic<bool> backupThreadFailed{false};
  std::string backupError;  // written by the backup thread, read once it is joined
  bool changedSinceBackup = false;

  ~Impl() {
    // The last commit may wait for a lock as long as a person's shell may hold one: the game is
    // closing and nothing else is drawn.
    if (connection.db) sqlite3_busy_timeout(connection.db.get(), kBusyTimeoutMs);
    commitHeld();
    joinBackup();
    if (!connection.db) return;
    // Leaves no journal behind, so the next start reads one file.
    const int rc =
        sqlite3_wal_checkpoint_v2(connection.db.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      logWarn("Store {}: checkpoint at close failed: {}", file.string(), sqlite3_errmsg(connection.db.get()));
    }
    connection.close();
  }

  void tellPlayer(const std::string& message) const {
    if (notice) notice(message);
  }

  // ------------------------------------------------------------------ opening

  void attach(const fs::path& dir) {
    dataDir = dir;
    file = dir / kStoreFileName;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
      logError("Store: cannot create data folder {}: {}", dir.string(), ec.message());
      startWithout("The data folder could not be made (" + ec.message() + "): " + kNotSavedFromNow + ".");
      return;
    }
    if (!lock.take(dir)) {
      throw FolderInUse("another copy of the game is running on the saved progress in " + dir.string() +
                        "; close it first");
    }
    if (folderWritable(dir)) removeBackupLeftovers(dir / kBackupDirName);

    if (fs::is_symlink(fs::symlink_status(file, ec)) && !existsQuietly(file)) {
      std::error_code linkError;
      const fs::path target = fs::read_symlink(file, linkError);
      logWarn("Store {} links to {}, which is missing", file.string(), target.string());
      showBackupReadOnly("Saved progress links to a missing file (" + target.string() + "): ",
                         "progress will not be saved until it is back.");
      return;
    }
    if (existsQuietly(file)) {
      Checked checked = checkForSaving();
      CheckResult& check = checked.check;
      if (check.outcome == CheckOutcome::kGood) {
        adopt(std::move(checked));
        return;
      }
      if (check.outcome == CheckOutcome::kUnavailable) {
        logError("Store {}: cannot be opened for saving: {}", file.string(), check.reason);
        check.connection.close();
        openReadOnly(folderWritable(dir) ? "The saved progress cannot be written (" + check.reason + ")"
                                         : std::string("The data folder is read-only"));
        return;
      }
      logWarn("Store {} is damaged: {}", file.string(), check.reason);
      // Closed before the move, and closed without touching the file.
      check.connection.close();
      recover();
      return;
    }
    if (anyStoreFilePresent(file) || !listBackups(dataDir / kBackupDirName).empty()) {
      // A journal without its file, or a store that vanished since the last backup.
      logWarn("Store {} is missing but its journal or backups are present", file.string());
      recover();
      return;
    }
    std::string error;
    if (!createFresh(file, error)) {
      logError("Store: could not create {}: {}", file.string(), error);
      startWithout("Saved progress could not be made (" + error + "): " + kNotSavedFromNow + ".");
      return;
    }
    logInfo("Store: created {}", file.string());
    openChecked("");
  }

  // No values at all; the one notice says why.
  void startWithout(const std::string& message) {
    access = Access::kNone;
    saveFailureNoticed = true;
    tellPlayer(message);
  }

  void startReadOnly(Cache values, const std::string& message) {
    connection.values = std::move(values);
    access = Access::kReadOnly;
    saveFailureNoticed = true;
    tellPlayer(message);
  }

  // The store is whole but cannot be written: its values are shown and the player is told.
  void openReadOnly(const std::string& why) {
    CheckResult check = openAndCheck(file, OpenMode::kReadOnly);
    // A WAL store in a read-only folder cannot make its shared-memory file; without a journal
    // to play back, reading the file as it stands is the same.
    std::error_code ec;
    const fs::path wal = fileSuffixed(file, "-wal");
    const bool journalHoldsWrites = existsQuietly(wal) && fs::file_size(wal, ec) > 0;
    if (check.outcome != CheckOutcome::kGood && !journalHoldsWrites) {
      check = openAndCheck(file, OpenMode::kImmutable);
    }
    check.connection.db.reset();
    if (check.outcome != CheckOutcome::kGood) {
      logError("Store {}: cannot be read either: {}", file.string(), check.reason);
      showBackupReadOnly(why + ", and it cannot be read either: ", std::string(kNotSavedFromNow) + ".");
      return;
    }
    startReadOnly(std::move(check.connection.values), why + ": your progress is shown, but " + kNotSavedFromNow + ".");
  }

  // A backup's values if it passes the checks, read without touching it.
  std::optional<Cache> readBackup(const fs::path& backup) const {
    CheckResult check = openAndCheck(backup, OpenMode::kImmutable);
    check.connection.close();
    if (check.outcome == CheckOutcome::kGood) return std::move(check.connection.values);
    logWarn("Store: backup {} is not usable: {}", backup.string(), check.reason);
    return std::nullopt;
  }

  // The newest backup that passes the checks, read without touching it.
  std::optional<std::pair<fs::path, Cache>> newestGoodBackup() const {
    const std::vector<fs::path> backups = listBackups(dataDir / kBackupDirName);
    for (auto it = backups.rbegin(); it != backups.rend(); ++it) {
      if (std::optional<Cache> values = readBackup(*it)) return std::make_pair(*it, std::move(*values));
    }
    return std::nullopt;
  }

  // The store checked for saving, with this start's backup copied from it on the way.
  struct Checked {
    CheckResult check;
    std::optional<PendingBackup> backup;
    std::string backupError;
  };

  Checked checkForSaving() {
    Checked out;
    out.backup = beginBackup(dataDir / kBackupDirName, out.backupError);
    out.check = openAndCheck(file, OpenMode::kReadWrite, out.backup ? out.backup->partial : fs::path());
    if (out.check.outcome != CheckOutcome::kGood && out.backup) {
      removeWithCompanions(out.backup->partial);
      out.backup.reset();
    }
    return out;
  }

  void showBackupReadOnly(const std::string& what, const std::string& outcome) {
    if (auto backup = newestGoodBackup()) {
      logWarn("Store: showing backup {} read-only", backup->first.string());
      startReadOnly(std::move(backup->second), what + "the last backup is shown, but " + outcome);
      return;
    }
    startWithout(what + "no backup could be read, so nothing is shown, and " + outcome);
  }

  void recover() {
    std::optional<fs::path> movedTo;
    const bool damagedFilePresent = anyStoreFilePresent(file);
    if (damagedFilePresent) {
      movedTo = moveAside(file);
      // Without the move the damaged bytes would be overwritten; better not to save at all.
      if (!movedTo) {
        showBackupReadOnly(
            "Saved progress is damaged and could not be moved aside (" + std::string(std::strerror(errno)) + "): ",
            std::string(kNotSavedFromNow) + ". The damaged file was left as it is.");
        return;
      }
      logWarn("Store: damaged {} moved aside to {}", file.string(), movedTo->string());
    }
    const std::string what = damagedFilePresent ? "Saved progress was damaged" : "Saved progress was missing";
    const std::vector<fs::path> backups = listBackups(dataDir / kBackupDirName);
    for (auto it = backups.rbegin(); it != backups.rend(); ++it) {
      std::optional<Cache> values = readBackup(*it);
      if (!values) continue;
      std::string error;
      // Only a copy that the game can save to, as the live store is checked, takes its place.
      switch (putBackupInPlace(*it, file, error)) {
        case Placed::kPlaced:
          logWarn("Store: {} restored from backup {}", file.string(), it->string());
          openChecked(what + " and has been restored from its newest good backup." + keptAs(movedTo));
          return;
        case Placed::kBackupUnusable:
          logWarn("Store: backup {} cannot be saved to: {}", it->string(), error);
          continue;
        case Placed::kFailed:
          logError("Store: could not put backup {} in place: {}", it->string(), error);
          startReadOnly(std::move(*values), what + " and the backup could not be put in place (" + error +
                                                "): the backup is shown, but " + kNotSavedFromNow + "." +
                                                keptAs(movedTo));
          return;
      }
    }
    logWarn("Store: no usable backup for {}; starting fresh", file.string());
    std::string error;
    if (!createFresh(file, error)) {
      logError("Store: could not create {}: {}", file.string(), error);
      startWithout(what + ", no backup could be read and a fresh store could not be made (" + error +
                   "): " + kNotSavedFromNow + "." + keptAs(movedTo));
      return;
    }
    openChecked(what + " and no backup could be read; starting fresh." + keptAs(movedTo));
  }

  // Opens the store file just put in place; `told` is what the player learns of how it came.
  void openChecked(const std::string& told) {
    Checked checked = checkForSaving();
    const CheckResult& check = checked.check;
    if (check.outcome != CheckOutcome::kGood) {
      logError("Store {}: cannot be opened after setting it up: {}", file.string(), check.reason);
      startWithout((told.empty() ? std::string() : told + " ") + "The store cannot be opened (" + check.reason +
                   "): " + kNotSavedFromNow + ".");
      return;
    }
    if (!told.empty()) tellPlayer(told);
    adopt(std::move(checked));
  }

  void adopt(Checked checked) {
    connection = std::move(checked.check.connection);
    // Checked and ours: closing it now folds the journal into the file.
    sqlite3_db_config(connection.db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    access = Access::kReadWrite;
    // The state as checked is the last good one: kept before the first write of this run.
    std::string error = std::move(checked.backupError);
    if (checked.backup) {
      if (existsQuietly(checked.backup->partial) && publishBackup(*checked.backup, error)) return;
      if (error.empty()) error = "the copy could not be made";
    }
    backupFailed(error);
  }

  // Logged each time, told once; the next scene load tries again.
  void backupFailed(const std::string& error) {
    logWarn("Store: backup failed: {}", error);
    changedSinceBackup = true;
    if (!backupFailureNoticed) {
      backupFailureNoticed = true;
      tellPlayer(kNotBackedUpNotice);
    }
  }

  // ------------------------------------------------------------------ writing

  bool failWrite(std::string_view what, std::string_view key, const std::string& error) {
    logError("Store {}: could not {} '{}': {}", file.string(), what, key, error);
    if (!saveFailureNoticed) {
      saveFailureNoticed = true;
      tellPlayer(kNotSavedNotice);
    }
    return false;
  }

  std::string lastError() const { return sqlite3_errmsg(connection.db.get()); }

  void tellObserver(CommitPhase phase, std::span<const Change> changes) const {
    if (observer && !changes.empty()) observer(phase, changes);
  }

  // Binds `change` to its statement; the bound texts point into `change`.
  std::pair<sqlite3_stmt*, int> bind(const Change& change) {
    switch (change.kind) {
      case Change::Kind::kSet: {
        sqlite3_stmt* upsert = connection.upsert.get();
        int rc = bindText(upsert, 1, change.key);
        if (rc == SQLITE_OK) {
          const int* number = std::get_if<int>(&change.value);
          rc = number != nullptr ? sqlite3_bind_int(upsert, 2, *number)
                                 : bindText(upsert, 2, std::get<std::string>(change.value));
        }
        return {upsert, rc};
      }
      case Change::Kind::kDelete:
        return {connection.deleteOne.get(), bindText(connection.deleteOne.get(), 1, change.key)};
      case Change::Kind::kDeleteAll:
        return {connection.deleteAll.get(), SQLITE_OK};
    }
    return {nullptr, SQLITE_MISUSE};
  }

  // Runs one change's statement; SQLITE_DONE when it went in.
  int run(const Change& change) {
    const auto [statement, bindRc] = bind(change);
    const int rc = bindRc == SQLITE_OK ? sqlite3_step(statement) : bindRc;
    // The bound texts point into `change`; drop them before they dangle.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc;
  }

  std::string errorOf(int rc) const { return rc == SQLITE_DONE || rc == SQLITE_OK ? std::string() : lastError(); }

  static bool isLockCode(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

  // One write. Held, it is applied to the values and kept for the commit; otherwise it is its
  // own transaction, applied once it is in.
  bool write(Change change, std::string_view what) {
    const std::string key = change.kind == Change::Kind::kDeleteAll ? std::string("all") : change.key;
    if (access != Access::kReadWrite) {
      // The screen that made it shows it already: it must show the store's values again.
      ++undoneCommits;
      return failWrite(what, key, "the store cannot be written");
    }
    if (holding) {
      if (held.empty()) valuesBeforeHeld = connection.values;
      apply(change);
      held.push_back(std::move(change));
      return true;
    }
    const std::span<const Change> alone(&change, 1);
    tellObserver(CommitPhase::kPending, alone);
    const int rc = run(change);
    if (rc != SQLITE_DONE) {
      const std::string error = lastError();
      // SQLite ends a failed autocommit write itself; an I/O error can leave it open.
      if (sqlite3_get_autocommit(connection.db.get()) == 0) execute(connection.db.get(), "ROLLBACK");
      tellObserver(CommitPhase::kUndone, alone);
      return failWrite(what, key, error);
    }
    apply(change);
    changedSinceBackup = true;
    tellObserver(CommitPhase::kDurable, alone);
    return true;
  }

  void apply(const Change& change) {
    Cache& values = connection.values;
    switch (change.kind) {
      case Change::Kind::kSet:
        if (auto it = values.find(change.key); it != values.end()) {
          it->second = change.value;
        } else {
          values.emplace(change.key, change.value);
        }
        break;
      case Change::Kind::kDelete:
        if (auto it = values.find(change.key); it != values.end()) values.erase(it);
        break;
      case Change::Kind::kDeleteAll:
        values.clear();
        break;
    }
  }

  // Every held write is undone, in the values; the file never had them.
  void undoHeld() {
    tellObserver(CommitPhase::kUndone, std::span<const Change>(held).first(heldToldPending));
    connection.values = std::move(valuesBeforeHeld);
    valuesBeforeHeld.clear();
    held.clear();
    heldToldPending = 0;
    ++undoneCommits;
  }

  // Another program holds the file's write lock: the held writes wait for the next commit, each
  // frame trying for a moment only. The player hears of it once it has lasted a while.
  bool putOff(const std::string& error) {
    if (++busyCommits == 1) logInfo("Store {}: saving put off to the next frame: {}", file.string(), error);
    if (busyCommits == kBusyCommitsBeforeNotice) {
      logWarn("Store {}: saving put off for {} commits: {}", file.string(), busyCommits, error);
      if (!busyNoticed) {
        busyNoticed = true;
        tellPlayer(kBusyNotice);
      }
    }
    return false;
  }

  bool commitHeld() {
    if (held.empty()) return true;
    if (access != Access::kReadWrite) {
      const std::size_t count = held.size();
      undoHeld();
      return failWrite("commit", std::to_string(count) + " writes of", "the store cannot be written");
    }
    // Told once each, before the commit, so a log can say what a kill may keep.
    tellObserver(CommitPhase::kPending, std::span<const Change>(held).subspan(heldToldPending));
    heldToldPending = held.size();
    sqlite3* db = connection.db.get();
    int rc = execute(db, "BEGIN IMMEDIATE");
    if (isLockCode(rc)) return putOff(lastError());
    for (auto it = held.begin(); rc == SQLITE_OK && it != held.end(); ++it) {
      if (const int stepped = run(*it); stepped != SQLITE_DONE) rc = stepped;
    }
    if (rc == SQLITE_OK) rc = execute(db, "COMMIT");
    if (rc != SQLITE_OK) {
      const std::string error = lastError();
      if (sqlite3_get_autocommit(db) == 0) execute(db, "ROLLBACK");
      if (isLockCode(rc)) return putOff(error);
      // A frame's writes are kept together or not at all.
      const std::size_t count = held.size();
      undoHeld();
      return failWrite("commit", std::to_string(count) + " writes of", error);
    }
    if (busyCommits >= kBusyCommitsBeforeNotice) logInfo("Store {}: saving again", file.string());
    busyCommits = 0;
    valuesBeforeHeld.clear();
    std::vector<Change> committed = std::move(held);
    held.clear();
    heldToldPending = 0;
    changedSinceBackup = true;
    tellObserver(CommitPhase::kDurable, committed);
    return true;
  }

  // ------------------------------------------------------------------ backups in the run

  void joinBackup() {
    if (!backupThread.joinable()) return;
    backupThread.join();
    // Told here, on the game's thread, where the log is written from.
    if (backupThreadFailed.exchange(false)) backupFailed(backupError);
  }

  void startBackup() {
    if (access != Access::kReadWrite || backupRunning) return;
    joinBackup();  // a failure of the one before is told here and tried again now
    if (!changedSinceBackup) return;
    changedSinceBackup = false;
    backupRunning = true;
    // Its own connection: it reads the last commit while the game goes on writing.
    backupThread = std::thread([this, source = file, backupDir = dataDir / kBackupDirName] {
      sqlite3* raw = nullptr;
      std::string error;
      bool ok = false;
      if (sqlite3_open_v2(source.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK) {
        DbHandle db(raw);
        sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
        ok = takeBackup(db.get(), backupDir, error);
      } else {
        DbHandle db(raw);
        error = raw ? sqlite3_errmsg(raw) : "out of memory";
      }
      if (!ok) {
        backupError = error;
        backupThreadFailed = true;
      }
      backupRunning = false;
    });
  }
};

Store::Store(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Store::~Store() = default;

std::unique_ptr<Store> Store::open(const fs::path& dataDir, NoticeFn notice) {
  refuseWritesPastTheFileSizeLimit();
  auto impl = std::make_unique<Impl>();
  impl->notice = std::move(notice);
  impl->attach(dataDir);
  return std::unique_ptr<Store>(new Store(std::move(impl)));
}

Store::Access Store::access() const { return impl_->access; }

int Store::getInt(std::string_view key, int defaultValue) const {
  const Cache& values = impl_->connection.values;
  const auto it = values.find(key);
  if (it == values.end()) return defaultValue;
  if (const int* number = std::get_if<int>(&it->second)) return *number;
  // Text where a number is read was put there by hand: said once a key, read as the default.
  if (impl_->textReadAsNumber.insert(it->first).second) {
    logWarn("Store {}: '{}' holds text where a number is read; read as {}", impl_->file.string(), key, defaultValue);
  }
  return defaultValue;
}

std::string Store::getText(std::string_view key, std::string_view defaultValue) const {
  const Cache& values = impl_->connection.values;
  const auto it = values.find(key);
  if (it == values.end()) return std::string(defaultValue);
  const std::string* text = std::get_if<std::string>(&it->second);
  return text != nullptr ? *text : std::string(defaultValue);
}

bool Store::hasKey(std::string_view key) const { return impl_->connection.values.contains(key); }

bool Store::setInt(std::string_view key, int value) {
  return impl_->write(Change{Change::Kind::kSet, std::string(key), value}, "save");
}

bool Store::setText(std::string_view key, std::string_view value) {
  return impl_->write(Change{Change::Kind::kSet, std::string(key), std::string(value)}, "save");
}

bool Store::deleteKey(std::string_view key) {
  return impl_->write(Change{Change::Kind::kDelete, std::string(key), 0}, "delete");
}

bool Store::deleteAll() { return impl_->write(Change{Change::Kind::kDeleteAll, {}, 0}, "erase"); }

void Store::holdWrites(bool on) {
  Impl& impl = *impl_;
  if (!on) impl.commitHeld();
  impl.holding = on;
  // Held, a commit never stalls a frame on a lock: what it cannot write waits for the next one.
  if (sqlite3* db = impl.connection.db.get()) sqlite3_busy_timeout(db, on ? kFrameBusyTimeoutMs : kBusyTimeoutMs);
}

bool Store::commit() { return impl_->commitHeld(); }

std::uint64_t Store::undoneCommits() const { return impl_->undoneCommits; }

void Store::observeCommits(CommitObserver observer) { impl_->observer = std::move(observer); }

void Store::checkpoint() {
  Impl& impl = *impl_;
  impl.commitHeld();
  sqlite3* db = impl.connection.db.get();
  if (db == nullptr) return;
  // Passive: never waits; the journal restarts from its beginning at the next write.
  const int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  if (rc != SQLITE_OK) logWarn("Store {}: checkpoint failed: {}", impl.file.string(), sqlite3_errmsg(db));
}

void Store::refreshBackup() { impl_->startBackup(); }

void Store::waitForBackup() { impl_->joinBackup(); }

std::vector<Store::Entry> Store::entries() const {
  std::vector<Entry> all;
  all.reserve(impl_->connection.values.size());
  for (const auto& [key, value] : impl_->connection.values) all.push_back(Entry{key, value});
  std::sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
  return all;
}

const fs::path& Store::path() const { return impl_->file; }

}  // namespace velmora::engine::store
