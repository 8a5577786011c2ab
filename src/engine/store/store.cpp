#include "engine/store/store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <unordered_map>
#include <utility>

#include "engine/core/log.h"

namespace velmora::engine::store {
namespace {

namespace fs = std::filesystem;
using core::logError;
using core::logInfo;
using core::logWarn;

// Marks the file as ours: a 0-byte file or another program's SQLite file opens without error,
// so only this tells a Velmora store apart. "VLMR".
constexpr int kApplicationId = 0x564C4D52;
constexpr int kSchemaVersion = 1;

constexpr const char* kStoreFileName = "prefs.db";
constexpr const char* kBackupDirName = "backups";
constexpr const char* kBackupPrefix = "prefs-";
constexpr const char* kBackupSuffix = ".db";
constexpr std::size_t kMaxBackups = 3;
// The journal keeps its size after a checkpoint unless told otherwise.
constexpr int kJournalSizeLimitBytes = 1 << 20;

constexpr const char* kRestoredNotice =
    "Saved progress was damaged and has been restored from a backup.";
constexpr const char* kFreshNotice =
    "Saved progress was damaged and could not be restored; starting fresh.";
constexpr const char* kNotSavedNotice = "Progress could not be saved.";

// The value column has no declared type, so SQLite keeps integers and texts as they came and
// the row's storage class tells which setter wrote it last.
constexpr const char* kCreateTableSql =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";
constexpr const char* kSelectAllSql = "SELECT key, value FROM prefs";
constexpr const char* kUpsertSql =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kDeleteOneSql = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAllSql = "DELETE FROM prefs";
constexpr const char* kTableExistsSql =
    "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1";
constexpr const char* kBackupSql = "VACUUM INTO ?1";

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbHandle = std::unique_ptr<sqlite3, DbCloser>;

struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

using Value = std::variant<int, std::string>;

// Lets reads look up a string_view without building a std::string.
struct KeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view key) const noexcept {
    return std::hash<std::string_view>{}(key);
  }
};
using Cache = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

// An open store file that passed every check, with its statements and its values.
struct Connection {
  DbHandle db;
  Statement upsert;
  Statement deleteOne;
  Statement deleteAll;
  Cache values;

  // Statements first: SQLite only really closes a connection once they are gone.
  void close() {
    upsert.reset();
    deleteOne.reset();
    deleteAll.reset();
    db.reset();
  }
};

enum class CheckOutcome { kGood, kDamaged, kUnavailable };

struct CheckResult {
  CheckOutcome outcome = CheckOutcome::kUnavailable;
  std::string reason;
  Connection connection;
};

std::string fileSuffixed(const fs::path& file, const char* suffix) {
  return file.string() + suffix;
}

bool isDamageCode(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

// Classifies an SQLite failure: damage means the bytes are bad; anything else (locked,
// permission, I/O) may pass, so the file must be left where it is.
CheckResult failedCheck(int rc, sqlite3* db, std::string_view what) {
  CheckResult result;
  result.outcome = isDamageCode(rc) ? CheckOutcome::kDamaged : CheckOutcome::kUnavailable;
  result.reason = std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  return result;
}

CheckResult damaged(std::string reason) {
  CheckResult result;
  result.outcome = CheckOutcome::kDamaged;
  result.reason = std::move(reason);
  return result;
}

int prepare(sqlite3* db, const char* sql, Statement& out) {
  sqlite3_stmt* raw = nullptr;
  const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  out.reset(raw);
  return rc;
}

// Runs a statement that takes no parameters (pragmas with our own constants) to the end.
int execute(sqlite3* db, const std::string& sql) {
  Statement statement;
  int rc = prepare(db, sql.c_str(), statement);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Reads a one-value pragma; a damaged header already fails here.
int readIntPragma(sqlite3* db, const char* sql, int& out) {
  Statement statement;
  int rc = prepare(db, sql, statement);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(statement.get());
  if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
  out = sqlite3_column_int(statement.get(), 0);
  return SQLITE_OK;
}

int bindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // An empty view may have no data pointer, which SQLite would store as NULL.
  const char* data = text.data() != nullptr ? text.data() : "";
  return sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string_view columnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  const int size = sqlite3_column_bytes(statement, column);
  return text != nullptr ? std::string_view(text, static_cast<std::size_t>(size))
                         : std::string_view();
}

// Opens an existing file and checks that it is a whole Velmora store, reading everything and
// writing nothing, so that a damaged file is moved aside with the bytes it had.
CheckResult openAndCheck(const fs::path& file) {
  sqlite3* raw = nullptr;
  int rc =
      sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  DbHandle db(raw);
  if (rc != SQLITE_OK) return failedCheck(rc, db.get(), "open");
  sqlite3_extended_result_codes(db.get(), 1);
  // Closing a WAL database folds the journal into the file; a damaged one must stay as it is.
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);

  int applicationId = 0;
  if ((rc = readIntPragma(db.get(), "PRAGMA application_id", applicationId)) != SQLITE_OK) {
    return failedCheck(rc, db.get(), "reading application_id");
  }
  if (applicationId != kApplicationId) {
    return damaged("not a Velmora store (application_id " + std::to_string(applicationId) + ")");
  }
  int schemaVersion = 0;
  if ((rc = readIntPragma(db.get(), "PRAGMA user_version", schemaVersion)) != SQLITE_OK) {
    return failedCheck(rc, db.get(), "reading user_version");
  }
  if (schemaVersion != kSchemaVersion) {
    return damaged("unknown schema version " + std::to_string(schemaVersion));
  }

  Statement tableExists;
  if ((rc = prepare(db.get(), kTableExistsSql, tableExists)) != SQLITE_OK) {
    return failedCheck(rc, db.get(), "reading the schema");
  }
  bindText(tableExists.get(), 1, "prefs");
  rc = sqlite3_step(tableExists.get());
  if (rc == SQLITE_DONE) return damaged("table prefs is missing");
  if (rc != SQLITE_ROW) return failedCheck(rc, db.get(), "reading the schema");
  tableExists.reset();

  // quick_check walks every page, so a scribbled or cut-off file shows here and not later in
  // the middle of a race.
  Statement quickCheck;
  if ((rc = prepare(db.get(), "PRAGMA quick_check(1)", quickCheck)) != SQLITE_OK) {
    return failedCheck(rc, db.get(), "quick_check");
  }
  rc = sqlite3_step(quickCheck.get());
  if (rc != SQLITE_ROW) return failedCheck(rc, db.get(), "quick_check");
  if (const std::string_view verdict = columnText(quickCheck.get(), 0); verdict != "ok") {
    return damaged("quick_check: " + std::string(verdict));
  }
  quickCheck.reset();

  // Preparing the writes here also checks the columns and the key's uniqueness.
  CheckResult result;
  Connection& connection = result.connection;
  Statement selectAll;
  if ((rc = prepare(db.get(), kSelectAllSql, selectAll)) != SQLITE_OK ||
      (rc = prepare(db.get(), kUpsertSql, connection.upsert)) != SQLITE_OK ||
      (rc = prepare(db.get(), kDeleteOneSql, connection.deleteOne)) != SQLITE_OK ||
      (rc = prepare(db.get(), kDeleteAllSql, connection.deleteAll)) != SQLITE_OK) {
    if ((rc & 0xff) == SQLITE_ERROR) {
      return damaged(std::string("table prefs has the wrong shape: ") + sqlite3_errmsg(db.get()));
    }
    return failedCheck(rc, db.get(), "preparing statements");
  }
  while ((rc = sqlite3_step(selectAll.get())) == SQLITE_ROW) {
    const std::string_view key = columnText(selectAll.get(), 0);
    switch (sqlite3_column_type(selectAll.get(), 1)) {
      case SQLITE_INTEGER: {
        const sqlite3_int64 value = sqlite3_column_int64(selectAll.get(), 1);
        if (value < INT_MIN || value > INT_MAX) {
          logWarn("Store {}: ignoring out-of-range integer under '{}'", file.string(), key);
          break;
        }
        connection.values.insert_or_assign(std::string(key), Value(static_cast<int>(value)));
        break;
      }
      case SQLITE_TEXT:
        connection.values.insert_or_assign(std::string(key),
                                           Value(std::string(columnText(selectAll.get(), 1))));
        break;
      default:
        logWarn("Store {}: ignoring a value of unknown type under '{}'", file.string(), key);
        break;
    }
  }
  if (rc != SQLITE_DONE) return failedCheck(rc, db.get(), "reading values");
  selectAll.reset();

  connection.db = std::move(db);
  result.outcome = CheckOutcome::kGood;
  return result;
}

// Sets the journal up for write-through saves; only on a file that passed the checks.
bool configureForWrites(sqlite3* db, std::string& error) {
  // Durable at the moment setInt returns: every commit is synced.
  // The automatic checkpoint would stall one write for a whole frame; the game checkpoints at
  // scene loads instead.
  const std::string pragmas[] = {
      "PRAGMA journal_mode = WAL",
      "PRAGMA synchronous = FULL",
      "PRAGMA wal_autocheckpoint = 0",
      "PRAGMA journal_size_limit = " + std::to_string(kJournalSizeLimitBytes),
  };
  for (const std::string& pragma : pragmas) {
    if (const int rc = execute(db, pragma); rc != SQLITE_OK) {
      error = pragma + ": " + sqlite3_errmsg(db);
      return false;
    }
  }
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return true;
}

// Time stamp for file names: sorts as text in time order.
std::string utcStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm parts{};
  gmtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
  return text;
}

bool syncPath(const fs::path& path, bool directory) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (directory ? O_DIRECTORY : 0));
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// A rename that fails rather than replace an existing file: damaged saves are never lost.
bool renameNoReplace(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  if (errno != EINVAL && errno != ENOSYS) return false;
  // File systems without RENAME_NOREPLACE: only the game writes in its data folder.
  std::error_code ec;
  if (fs::exists(to, ec) || ec) return false;
  fs::rename(from, to, ec);
  return !ec;
}

void removeQuietly(const fs::path& path) {
  std::error_code ec;
  fs::remove(path, ec);
}

// The files SQLite keeps beside a database. A leftover journal would be played back onto the
// next file of that name, so they always move (or go) together.
constexpr const char* kCompanionSuffixes[] = {"", "-wal", "-shm", "-journal"};

// Only for our own temporary files.
void removeWithCompanions(const fs::path& file) {
  for (const char* suffix : kCompanionSuffixes) removeQuietly(fileSuffixed(file, suffix));
}

bool existsQuietly(const fs::path& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

bool anyStoreFilePresent(const fs::path& file) {
  return std::any_of(std::begin(kCompanionSuffixes), std::end(kCompanionSuffixes),
                     [&](const char* suffix) { return existsQuietly(fileSuffixed(file, suffix)); });
}

// Moves the store file and its journal files aside under one fresh name; returns that name.
std::optional<fs::path> moveAside(const fs::path& file) {
  const std::string base = file.string() + ".corrupt-" + utcStamp();
  std::string target = base;
  // A second damage within the same second gets "-2", and so on.
  for (int attempt = 2; anyStoreFilePresent(target); ++attempt) {
    target = base + "-" + std::to_string(attempt);
  }
  for (const char* suffix : kCompanionSuffixes) {
    const fs::path from = fileSuffixed(file, suffix);
    if (!existsQuietly(from)) continue;
    if (!renameNoReplace(from, target + suffix)) {
      logError("Store: could not move {} aside to {}{}: {}", from.string(), target, suffix,
               std::strerror(errno));
      return std::nullopt;
    }
  }
  syncPath(file.parent_path(), true);
  return fs::path(target);
}

// Backups sorted oldest first; only names this store made.
std::vector<fs::path> listBackups(const fs::path& backupDir) {
  std::vector<fs::path> backups;
  std::error_code ec;
  for (auto it = fs::directory_iterator(backupDir, ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.starts_with(kBackupPrefix) && name.ends_with(kBackupSuffix)) {
      backups.push_back(it->path());
    }
  }
  std::sort(backups.begin(), backups.end());
  return backups;
}

// Copies the store as it is now to backups/prefs-<UTC>-<n>.db and keeps the newest few.
void takeBackup(sqlite3* db, const fs::path& dataDir) {
  const fs::path backupDir = dataDir / kBackupDirName;
  std::error_code ec;
  fs::create_directories(backupDir, ec);
  if (ec) {
    logWarn("Store: no backup, cannot create {}: {}", backupDir.string(), ec.message());
    return;
  }
  // Leftovers of a backup cut short by a crash.
  for (auto it = fs::directory_iterator(backupDir, ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    if (it->path().extension() == ".tmp") removeQuietly(it->path());
  }

  // Same-second backups get the next counter, never a freed lower one, so names keep time order.
  const std::string stamped = kBackupPrefix + utcStamp() + "-";
  int counter = 0;
  for (const fs::path& existing : listBackups(backupDir)) {
    const std::string name = existing.filename().string();
    if (!name.starts_with(stamped)) continue;
    const int used = std::atoi(name.c_str() + stamped.size());
    counter = std::max(counter, used + 1);
  }
  char counterText[16];
  std::snprintf(counterText, sizeof counterText, "%03d", counter);
  const fs::path target = backupDir / (stamped + counterText + kBackupSuffix);
  const fs::path partial = fileSuffixed(target, ".tmp");

  const std::string partialName = partial.string();  // bound without a copy: must outlive the step
  Statement vacuumInto;
  int rc = prepare(db, kBackupSql, vacuumInto);
  if (rc == SQLITE_OK) {
    bindText(vacuumInto.get(), 1, partialName);
    rc = sqlite3_step(vacuumInto.get());
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  // VACUUM INTO does not sync its output; a backup must be whole before it gets its name.
  if (rc != SQLITE_OK || !syncPath(partial, false) || !renameNoReplace(partial, target)) {
    logWarn("Store: backup to {} failed: {}", target.string(),
            rc != SQLITE_OK ? sqlite3_errmsg(db) : std::strerror(errno));
    removeQuietly(partial);
    return;
  }
  syncPath(backupDir, true);

  std::vector<fs::path> backups = listBackups(backupDir);
  for (std::size_t i = 0; i + kMaxBackups < backups.size(); ++i) removeQuietly(backups[i]);
}

// Puts a fresh, empty store in place; built under a temporary name so a crash never leaves a
// half-made file that would look damaged.
bool createFresh(const fs::path& file) {
  const fs::path partial = fileSuffixed(file, ".new");
  removeWithCompanions(partial);
  {
    sqlite3* raw = nullptr;
    int rc =
        sqlite3_open_v2(partial.c_str(), &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    DbHandle db(raw);
    const std::string steps[] = {
        "PRAGMA application_id = " + std::to_string(kApplicationId),
        "PRAGMA user_version = " + std::to_string(kSchemaVersion),
        kCreateTableSql,
        "PRAGMA journal_mode = WAL",
    };
    for (const std::string& step : steps) {
      if (rc == SQLITE_OK) rc = execute(db.get(), step);
    }
    if (rc != SQLITE_OK) {
      logError("Store: could not create {}: {}", partial.string(),
               db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc));
      db.reset();
      removeWithCompanions(partial);
      return false;
    }
  }
  if (!syncPath(partial, false) || !renameNoReplace(partial, file)) {
    logError("Store: could not put {} in place: {}", file.string(), std::strerror(errno));
    removeWithCompanions(partial);
    return false;
  }
  syncPath(file.parent_path(), true);
  return true;
}

// Copies the newest backup that passes the checks to the store file; returns that backup.
std::optional<fs::path> restoreNewestBackup(const fs::path& file, const fs::path& dataDir) {
  std::vector<fs::path> backups = listBackups(dataDir / kBackupDirName);
  const fs::path partial = fileSuffixed(file, ".restore");
  for (auto it = backups.rbegin(); it != backups.rend(); ++it) {
    removeWithCompanions(partial);
    std::error_code ec;
    fs::copy_file(*it, partial, ec);
    if (ec) {
      logWarn("Store: could not copy backup {}: {}", it->string(), ec.message());
      continue;
    }
    // The copy is checked, not the backup, so that checking never touches a backup.
    CheckResult check = openAndCheck(partial);
    check.connection.close();
    if (check.outcome != CheckOutcome::kGood) {
      logWarn("Store: backup {} is not usable: {}", it->string(), check.reason);
      continue;
    }
    removeQuietly(fileSuffixed(partial, "-wal"));
    removeQuietly(fileSuffixed(partial, "-shm"));
    if (!syncPath(partial, false) || !renameNoReplace(partial, file)) {
      logError("Store: could not put backup {} in place: {}", it->string(), std::strerror(errno));
      break;
    }
    syncPath(file.parent_path(), true);
    return *it;
  }
  removeWithCompanions(partial);
  return std::nullopt;
}

}  // namespace

struct Store::Impl {
  fs::path dataDir;
  fs::path file;
  NoticeFn notice;
  Connection connection;
  bool saveFailureNoticed = false;

  ~Impl() {
    if (!connection.db) return;
    // Leaves no journal behind, so the next start reads one file.
    const int rc = sqlite3_wal_checkpoint_v2(connection.db.get(), nullptr,
                                             SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      logWarn("Store {}: checkpoint at close failed: {}", file.string(),
              sqlite3_errmsg(connection.db.get()));
    }
    connection.close();
  }

  void tellPlayer(const char* message) const {
    if (notice) notice(message);
  }

  bool failWrite(std::string_view what, std::string_view key, const char* error) {
    logError("Store {}: could not {} '{}': {}", file.string(), what, key, error);
    if (!saveFailureNoticed) {
      saveFailureNoticed = true;
      tellPlayer(kNotSavedNotice);
    }
    return false;
  }

  // Steps a write statement once its parameters are bound (bindRc): one autocommit
  // transaction, synced before it returns.
  bool commit(sqlite3_stmt* statement, int bindRc, std::string_view what, std::string_view key) {
    const int rc = bindRc == SQLITE_OK ? sqlite3_step(statement) : bindRc;
    std::string error;
    if (rc != SQLITE_DONE) {
      error = bindRc == SQLITE_OK ? sqlite3_errmsg(connection.db.get()) : sqlite3_errstr(bindRc);
    }
    // The bound texts point into the caller's memory; drop them before they dangle.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc == SQLITE_DONE) return true;
    // SQLite ends a failed autocommit write itself; an I/O error can leave it open.
    if (sqlite3_get_autocommit(connection.db.get()) == 0) {
      execute(connection.db.get(), "ROLLBACK");
    }
    return failWrite(what, key, error.c_str());
  }

  bool writeValue(std::string_view key, Value value) {
    if (!connection.db) return failWrite("save", key, "the store file is not open");
    sqlite3_stmt* upsert = connection.upsert.get();
    int rc = bindText(upsert, 1, key);
    if (rc == SQLITE_OK) {
      const int* number = std::get_if<int>(&value);
      rc = number != nullptr ? sqlite3_bind_int(upsert, 2, *number)
                             : bindText(upsert, 2, std::get<std::string>(value));
    }
    if (!commit(upsert, rc, "save", key)) return false;
    // Only now: the game must never see a value that is not on disk.
    Cache& values = connection.values;
    if (auto it = values.find(key); it != values.end()) {
      it->second = std::move(value);
    } else {
      values.emplace(std::string(key), std::move(value));
    }
    return true;
  }

  void attach(const fs::path& dir) {
    dataDir = dir;
    file = dir / kStoreFileName;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
      logError("Store: cannot create data folder {}: {}; progress will not be saved", dir.string(),
               ec.message());
      return;
    }

    if (existsQuietly(file)) {
      CheckResult check = openAndCheck(file);
      if (check.outcome == CheckOutcome::kGood) {
        adopt(std::move(check.connection));
        return;
      }
      if (check.outcome == CheckOutcome::kUnavailable) {
        logError("Store {}: cannot be opened: {}; progress will not be saved", file.string(),
                 check.reason);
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
    if (!createFresh(file)) return;
    logInfo("Store: created {}", file.string());
    openChecked();
  }

  void recover() {
    std::optional<fs::path> movedTo;
    if (anyStoreFilePresent(file)) {
      movedTo = moveAside(file);
      // Without the move the damaged bytes would be overwritten; better not to save at all.
      if (!movedTo) return;
      logWarn("Store: damaged {} moved aside to {}", file.string(), movedTo->string());
    }
    if (std::optional<fs::path> backup = restoreNewestBackup(file, dataDir)) {
      logWarn("Store: {} restored from backup {}", file.string(), backup->string());
      tellPlayer(kRestoredNotice);
    } else {
      logWarn("Store: no usable backup for {}; starting fresh", file.string());
      tellPlayer(kFreshNotice);
      if (!createFresh(file)) return;
    }
    openChecked();
  }

  void openChecked() {
    CheckResult check = openAndCheck(file);
    if (check.outcome != CheckOutcome::kGood) {
      logError("Store {}: cannot be opened after setting it up: {}; progress will not be saved",
               file.string(), check.reason);
      return;
    }
    adopt(std::move(check.connection));
  }

  void adopt(Connection checked) {
    std::string error;
    if (!configureForWrites(checked.db.get(), error)) {
      // The values are good to read even if they cannot be written.
      logError("Store {}: cannot be written: {}; progress will not be saved", file.string(), error);
      connection.values = std::move(checked.values);
      return;
    }
    connection = std::move(checked);
    takeBackup(connection.db.get(), dataDir);
  }
};

Store::Store(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Store::~Store() = default;

std::unique_ptr<Store> Store::open(const fs::path& dataDir, NoticeFn notice) {
  auto impl = std::make_unique<Impl>();
  impl->notice = std::move(notice);
  impl->attach(dataDir);
  return std::unique_ptr<Store>(new Store(std::move(impl)));
}

int Store::getInt(std::string_view key, int defaultValue) const {
  const Cache& values = impl_->connection.values;
  const auto it = values.find(key);
  if (it == values.end()) return defaultValue;
  const int* number = std::get_if<int>(&it->second);
  return number != nullptr ? *number : defaultValue;
}

std::string Store::getText(std::string_view key, std::string_view defaultValue) const {
  const Cache& values = impl_->connection.values;
  const auto it = values.find(key);
  if (it == values.end()) return std::string(defaultValue);
  const std::string* text = std::get_if<std::string>(&it->second);
  return text != nullptr ? *text : std::string(defaultValue);
}

bool Store::hasKey(std::string_view key) const { return impl_->connection.values.contains(key); }

bool Store::setInt(std::string_view key, int value) { return impl_->writeValue(key, value); }

bool Store::setText(std::string_view key, std::string_view value) {
  return impl_->writeValue(key, std::string(value));
}

bool Store::deleteKey(std::string_view key) {
  Impl& impl = *impl_;
  if (!impl.connection.db) return impl.failWrite("delete", key, "the store file is not open");
  sqlite3_stmt* deleteOne = impl.connection.deleteOne.get();
  if (!impl.commit(deleteOne, bindText(deleteOne, 1, key), "delete", key)) return false;
  Cache& values = impl.connection.values;
  if (auto it = values.find(key); it != values.end()) values.erase(it);
  return true;
}

bool Store::deleteAll() {
  Impl& impl = *impl_;
  if (!impl.connection.db) return impl.failWrite("erase", "all", "the store file is not open");
  if (!impl.commit(impl.connection.deleteAll.get(), SQLITE_OK, "erase", "all")) return false;
  impl.connection.values.clear();
  return true;
}

void Store::checkpoint() {
  sqlite3* db = impl_->connection.db.get();
  if (db == nullptr) return;
  // Passive: never waits; the journal restarts from its beginning at the next write.
  const int rc =
      sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    logWarn("Store {}: checkpoint failed: {}", impl_->file.string(), sqlite3_errmsg(db));
  }
}

std::vector<Store::Entry> Store::entries() const {
  std::vector<Entry> all;
  all.reserve(impl_->connection.values.size());
  for (const auto& [key, value] : impl_->connection.values) all.push_back(Entry{key, value});
  std::sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
  return all;
}

const fs::path& Store::path() const { return impl_->file; }

}  // namespace velmora::engine::store
