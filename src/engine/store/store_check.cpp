#include "engine/store/store_check.h"

#include <climits>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/store/store_files.h"
#include "engine/store/store_schema.h"

namespace velmora::engine::store::detail {
namespace {

namespace fs = std::filesystem;
using core::logWarn;

constexpr const char* kSelectAllSql = "SELECT key, value FROM prefs";
constexpr const char* kUpsertSql =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kDeleteOneSql = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAllSql = "DELETE FROM prefs";
// Everything in the file's schema that is not SQLite's own bookkeeping (sqlite_stat1 and such).
constexpr const char* kSchemaSql =
    "SELECT type, name, tbl_name, sql FROM sqlite_schema WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'";
// Never a key the game writes: the write proof's row, rolled back before anything sees it.
constexpr const char* kProbeKey = "\x01velmora write check";

// Extended codes keep the primary code in their low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
// 0xff is 11, SQLITE_CORRUPT. Without the mask such codes would be classed as unavailable.
bool isDamageCode(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

// Failures of the place rather than of the bytes: a full disk, a read-only folder, a lock.
bool isPlaceCode(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
    case SQLITE_NOMEM:
      return true;
    default:
      return false;
  }
}

// Classifies an SQLite failure: damage means the bytes are bad; anything else (locked,
// permission, I/O) may pass, so the file must be left where it is.
CheckResult failedCheck(int rc, sqlite3* db, std::string_view what) {
  CheckResult result;
  result.outcome = isDamageCode(rc) ? CheckOutcome::kDamaged : CheckOutcome::kUnavailable;
  result.errorCode = rc;
  // The message belongs to the connection's latest call, so it is read before anything else uses
  // db. With no handle at all, only the general text for the code is left.
  result.reason = std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  return result;
}

CheckResult damaged(std::string reason) {
  CheckResult result;
  result.outcome = CheckOutcome::kDamaged;
  result.reason = std::move(reason);
  return result;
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

std::string_view columnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  const int size = sqlite3_column_bytes(statement, column);
  return text != nullptr ? std::string_view(text, static_cast<std::size_t>(size)) : std::string_view();
}

// A URI, so that read-only and immutable opens can say so; '?' and '#' in a folder name would
// otherwise end the path.
std::string fileUri(const fs::path& file, OpenMode mode) {
  std::string uri = "file:";
  for (const char c : fs::absolute(file).string()) {
    // '%' is escaped as well, or a folder name holding "%41" would be decoded to "A". A '#'
    // becomes "%23".
    if (c == '?' || c == '#' || c == '%') {
      static const char* kHex = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[(static_cast<unsigned char>(c) >> 4) & 0xf];
      uri += kHex[static_cast<unsigned char>(c) & 0xf];
    } else {
      uri += c;
    }
  }
  if (mode == OpenMode::kReadOnly) uri += "?mode=ro";
  if (mode == OpenMode::kImmutable) uri += "?mode=ro&immutable=1";
  return uri;
}

// The journal keeps its size after a checkpoint unless told otherwise.
constexpr int kJournalSizeLimitBytes = 1 << 20;

// Sets the journal up for saves; only on a file that passed the checks.
bool configureForWrites(sqlite3* db, std::string& error) {
  if (sqlite3_db_readonly(db, "main") == 1) {
    error = "the file is read-only";
    return false;
  }
  // Durable at the moment a commit returns: every commit is synced.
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
  return true;
}

// A value as the game reads it. The game writes only ints and texts; anything else in the file
// was put there by hand and is read as the nearest int (logged), or left out.
std::optional<Value> readValue(sqlite3_stmt* statement, int column, const fs::path& file, std::string_view key) {
  const auto clamped = [&](double value, const char* what) {
    const int near = value != value     ? 0
                     : value <= INT_MIN ? INT_MIN
                     : value >= INT_MAX ? INT_MAX
                                        : static_cast<int>(value);
    logWarn("Store {}: {} under '{}' read as {}", file.string(), what, key, near);
    return Value(near);
  };
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: {
      const sqlite3_int64 value = sqlite3_column_int64(statement, column);
      if (value < INT_MIN || value > INT_MAX) return clamped(static_cast<double>(value), "an out-of-range integer");
      return Value(static_cast<int>(value));
    }
    case SQLITE_FLOAT:
      return clamped(sqlite3_column_double(statement, column), "a real number");
    case SQLITE_TEXT:
      return Value(std::string(columnText(statement, column)));
    default:
      logWarn("Store {}: ignoring a value the game cannot read under '{}'", file.string(), key);
      return std::nullopt;
  }
}

// Prepares the game's write statements on `db`; an error code names a file whose schema or header
// the game's statements cannot work with.
int prepareWrites(sqlite3* db, Connection& connection) {
  int rc = SQLITE_OK;
  if ((rc = prepare(db, kUpsertSql, connection.upsert)) != SQLITE_OK ||
      (rc = prepare(db, kDeleteOneSql, connection.deleteOne)) != SQLITE_OK ||
      (rc = prepare(db, kDeleteAllSql, connection.deleteAll)) != SQLITE_OK) {
    return rc;
  }
  return SQLITE_OK;
}

CheckResult writeFailed(int rc, sqlite3* db, std::string_view what) {
  CheckResult result = failedCheck(rc, db, what);
  // On a file that read as whole, our own statements failing for anything but the place means
  // the file is not one the game can save to (a header field no write accepts, say).
  if (!isPlaceCode(rc)) result.outcome = CheckOutcome::kDamaged;
  return result;
}

// Proves that the game can save to the file as it will in the run: the journal set up for saves,
// the backup's copy made (VACUUM INTO attaches the copy and reloads the schema, as every backup
// in the run does), the statements prepared again, and one write made and rolled back.
CheckResult proveWritable(sqlite3* db, Connection& connection, const fs::path& file, const fs::path& backupCopy) {
  std::string error;
  if (!configureForWrites(db, error)) {
    CheckResult result;
    result.outcome = CheckOutcome::kUnavailable;
    result.reason = error;
    return result;
  }
  const fs::path copy = backupCopy.empty() ? fs::path(file.string() + ".check") : backupCopy;
  if (backupCopy.empty()) removeWithCompanions(copy);
  int rc = copyStoreTo(db, copy);
  if (backupCopy.empty()) removeWithCompanions(copy);
  if (rc != SQLITE_OK) {
    if (!isPlaceCode(rc)) return writeFailed(rc, db, "making its backup copy");
    // No room for the copy says nothing about the store; the write below still proves it.
    logWarn("Store {}: backup copy failed: {}", file.string(), sqlite3_errmsg(db));
    if (!backupCopy.empty()) removeWithCompanions(copy);
  }
  if ((rc = prepareWrites(db, connection)) != SQLITE_OK) return writeFailed(rc, db, "preparing its writes");

  // Not a moment's wait at the start for another program's lock: the run retries its writes.
  sqlite3_busy_timeout(db, 0);
  rc = execute(db, "BEGIN IMMEDIATE");
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  if ((rc & 0xff) == SQLITE_BUSY) {
    // Another program is writing: the write cannot be tried now, and the run retries its writes.
    logWarn("Store {}: write check skipped, the file is being written by another program", file.string());
    return CheckResult{CheckOutcome::kGood, {}, SQLITE_OK, {}};
  }
  if (rc != SQLITE_OK) return writeFailed(rc, db, "starting a write");
  const auto stepOnce = [](sqlite3_stmt* statement) {
    const int stepped = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return stepped == SQLITE_DONE ? SQLITE_OK : stepped;
  };
  bindText(connection.upsert.get(), 1, kProbeKey);
  sqlite3_bind_int(connection.upsert.get(), 2, 1);
  rc = stepOnce(connection.upsert.get());
  if (rc == SQLITE_OK) {
    bindText(connection.deleteOne.get(), 1, kProbeKey);
    rc = stepOnce(connection.deleteOne.get());
  }
  CheckResult result;
  if (rc != SQLITE_OK)
    result = writeFailed(rc, db, "writing");
  else
    result.outcome = CheckOutcome::kGood;
  if (sqlite3_get_autocommit(db) == 0) execute(db, "ROLLBACK");
  return result;
}

}  // namespace

// Whatever out held is finalized, also on failure, when it ends up null. The persistent flag suits
// statements that are kept and run many times.
int prepare(sqlite3* db, const char* sql, Statement& out) {
  sqlite3_stmt* raw = nullptr;
  const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  out.reset(raw);
  return rc;
}

int execute(sqlite3* db, const std::string& sql) {
  Statement statement;
  int rc = prepare(db, sql.c_str(), statement);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// SQLITE_STATIC makes SQLite keep the pointer without copying, so the text must stay alive and
// unchanged until the statement has run or is bound again.
int bindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // An empty view may have no data pointer, which SQLite would store as NULL.
  const char* data = text.data() != nullptr ? text.data() : "";
  return sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

CheckResult openAndCheck(const fs::path& file, OpenMode mode, const fs::path& backupCopy) {
  const int flags = (mode == OpenMode::kReadWrite ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) |
                    SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI;
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(fileUri(file, mode).c_str(), &raw, flags, nullptr);
  DbHandle db(raw);
  if (rc != SQLITE_OK) return failedCheck(rc, db.get(), "open");
  sqlite3_extended_result_codes(db.get(), 1);
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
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

  // The schema is exactly the game's: a TEXT column would turn every number into text, and a
  // trigger or a view could change what the game's own statements do.
  Statement schema;
  if ((rc = prepare(db.get(), kSchemaSql, schema)) != SQLITE_OK) return failedCheck(rc, db.get(), "reading the schema");
  int tables = 0;
  while ((rc = sqlite3_step(schema.get())) == SQLITE_ROW) {
    const std::string_view type = columnText(schema.get(), 0);
    const std::string_view name = columnText(schema.get(), 1);
    if (type != "table" || name != "prefs" || columnText(schema.get(), 3) != kCreateTableSql) {
      return damaged("the schema is not the game's (" + std::string(type) + " " + std::string(name) + ")");
    }
    ++tables;
  }
  if (rc != SQLITE_DONE) return failedCheck(rc, db.get(), "reading the schema");
  if (tables == 0) return damaged("table prefs is missing");
  schema.reset();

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
      (rc = prepareWrites(db.get(), connection)) != SQLITE_OK) {
    if ((rc & 0xff) == SQLITE_ERROR) {
      return damaged(std::string("table prefs has the wrong shape: ") + sqlite3_errmsg(db.get()));
    }
    return failedCheck(rc, db.get(), "preparing statements");
  }
  while ((rc = sqlite3_step(selectAll.get())) == SQLITE_ROW) {
    const std::string_view key = columnText(selectAll.get(), 0);
    if (std::optional<Value> value = readValue(selectAll.get(), 1, file, key)) {
      connection.values.insert_or_assign(std::string(key), std::move(*value));
    }
  }
  if (rc != SQLITE_DONE) return failedCheck(rc, db.get(), "reading values");
  selectAll.reset();

  if (mode == OpenMode::kReadWrite) {
    if (CheckResult proof = proveWritable(db.get(), connection, file, backupCopy);
        proof.outcome != CheckOutcome::kGood) {
      proof.connection.values = std::move(connection.values);
      return proof;
    }
  }

  connection.db = std::move(db);
  result.outcome = CheckOutcome::kGood;
  return result;
}

}  // namespace velmora::engine::store::detail
