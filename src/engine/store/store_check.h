#pragma once
// Private to the store: opening a store file and checking that it is a whole Velmora store,
// reading every value and writing nothing.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include <sqlite3.h>

namespace velmora::engine::store::detail {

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
  std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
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

enum class OpenMode {
  kReadWrite,
  kReadOnly,   // the file may change under us, but not through us
  kImmutable,  // a WAL store in a folder where its shared-memory file cannot be made
};

enum class CheckOutcome { kGood, kDamaged, kUnavailable };

struct CheckResult {
  CheckOutcome outcome = CheckOutcome::kUnavailable;
  std::string reason;
  int errorCode = SQLITE_OK;  // the SQLite code behind kUnavailable
  Connection connection;
};

// How long a write waits for a reader (a backup, a person's sqlite3 shell) to let go.
inline constexpr int kBusyTimeoutMs = 5000;

int prepare(sqlite3* db, const char* sql, Statement& out);
// Runs a statement that takes no parameters (pragmas with our own constants) to the end.
int execute(sqlite3* db, const std::string& sql);
int bindText(sqlite3_stmt* statement, int index, std::string_view text);

// Opens an existing file and checks it; a damaged file is left with the bytes it had. Read-write,
// the check also proves that the game can save to it as it does in the run: the journal set up,
// a backup copy made (to backupCopy, or to a scratch file removed at once when it is empty) and
// a write made and rolled back. A failure of our own writes on a file that reads as whole is
// damage; one of the place (read-only, full, locked) leaves the file kUnavailable, its values
// still read.
CheckResult openAndCheck(const std::filesystem::path& file, OpenMode mode = OpenMode::kReadWrite,
                         const std::filesystem::path& backupCopy = {});

}  // namespace velmora::engine::store::detail
