/*
 * Opens an existing SQLite file and decides whether it is good, damaged or unavailable.
 * openAndCheck starts with the two header numbers and the table, then walks the pages, prepares
 * the statements and reads the rows, returning at the first test that fails. A corruption code or
 * wrong content counts as damage, while a lock or an I/O error says nothing about the bytes. On
 * success the handle, the three prepared writes and the cached values leave together in one
 * Connection.
 */
#include "engine/store/store_check.h"

#include <climits>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/store/store_schema.h"

namespace velmora::engine::store::detail {
namespace {

namespace fs = std::filesystem;
using core::logWarn;

constexpr const char* kSelectAllSql = "SELECT key, value FROM prefs";
// ON CONFLICT (key) can only be prepared when key has a primary key or unique constraint, so this
// statement doubles as the uniqueness test in openAndCheck.
constexpr const char* kUpsertSql =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kDeleteOneSql = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAllSql = "DELETE FROM prefs";
constexpr const char* kTableExistsSql =
    "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1";

// Extended codes keep the primary code in their low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
// 0xff is 11, SQLITE_CORRUPT. Without the mask such codes would be classed as unavailable.
bool isDamageCode(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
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

// The view points into SQLite's own memory and lasts only until the statement is stepped, reset or
// finalized, so copy it to keep it. The text is fetched before its size because fetching may
// convert the value, and a NULL column gives an empty view.
std::string_view columnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  const int size = sqlite3_column_bytes(statement, column);
  return text != nullptr ? std::string_view(text, static_cast<std::size_t>(size))
                         : std::string_view();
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

CheckResult openAndCheck(const fs::path& file, OpenMode mode) {
  // NOMUTEX leaves out SQLite's locking per connection, so two threads must not use this one at
  // the same time. Without the URI flag, the string from fileUri would be taken as a plain file
  // name.
  const int flags = (mode == OpenMode::kReadWrite ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) |
                    SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI;
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(fileUri(file, mode).c_str(), &raw, flags, nullptr);
  // Taken over before rc is looked at, because a failed open usually still returns a handle that
  // has to be closed.
  DbHandle db(raw);
  if (rc != SQLITE_OK) return failedCheck(rc, db.get(), "open");
  sqlite3_extended_result_codes(db.get(), 1);
  // Set before the first read, so a short lock held by another connection is waited out instead of
  // failing the check.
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
  // One problem is enough to reject the file, hence the limit of 1. The verdict is a view into
  // quickCheck, so it is used before that statement is reset.
  if (const std::string_view verdict = columnText(quickCheck.get(), 0); verdict != "ok") {
    return damaged("quick_check: " + std::string(verdict));
  }
  quickCheck.reset();

  // Preparing the writes here also checks the columns and the key's uniqueness.
  CheckResult result;
  Connection& connection = result.connection;
  Statement selectAll;
  // The chain stops at the first failure and leaves its code in rc. SQLITE_ERROR here means the
  // SQL does not fit the table, such as a missing value column, so it counts as damage although
  // isDamageCode does not list it.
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
        // The cache holds int, so 2147483648 is skipped rather than cut to a wrong number. The key
        // then reads as absent, but its row stays in the file.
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
  // The loop also ends on an error, and the values read so far must not pass for the whole store.
  if (rc != SQLITE_DONE) return failedCheck(rc, db.get(), "reading values");
  selectAll.reset();

  // Moved last, because the failure paths above still need db for their messages.
  connection.db = std::move(db);
  result.outcome = CheckOutcome::kGood;
  return result;
}

}  // namespace velmora::engine::store::detail
