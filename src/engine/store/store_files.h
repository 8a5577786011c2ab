#pragma once
// Private to the store: the files in a data folder besides the live store, and the moves that
// never overwrite one of them (damaged files kept aside, backups, fresh and restored stores).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sqlite3.h>

namespace velmora::engine::store::detail {

namespace fs = std::filesystem;

inline constexpr const char* kStoreFileName = "prefs.db";
inline constexpr const char* kLockFileName = "prefs.lock";
inline constexpr const char* kBackupDirName = "backups";
inline constexpr std::size_t kMaxBackups = 3;

std::string fileSuffixed(const fs::path& file, const char* suffix);
bool syncPath(const fs::path& path, bool directory);
// A rename that fails rather than replace an existing file (or link): saves are never lost.
bool renameNoReplace(const fs::path& from, const fs::path& to);
void removeQuietly(const fs::path& path);
bool existsQuietly(const fs::path& path);     // follows links: a dangling link does not exist
bool linkOrFileExists(const fs::path& path);  // the name is taken, even by a dangling link
// Removes a file with its -wal, -shm and -journal companions; only for our own scratch files.
void removeWithCompanions(const fs::path& file);
bool anyStoreFilePresent(const fs::path& file);  // the store or any companion, links included

// Moves the store and its companions aside as prefs.db.corrupt-N; returns the new name.
std::optional<fs::path> moveAside(const fs::path& file);

// Backups, oldest first: names from an earlier version (prefs-<time>-NNN.db) before numbered
// ones (prefs-NNNNNNNN.db), which go by their number, never by a clock. Other names are not the
// game's: they are not listed, so they are never restored, removed or counted.
std::vector<fs::path> listBackups(const fs::path& backupDir);
// Removes what a backup cut short by a kill leaves (prefs-N.db.tmp and its journal).
void removeBackupLeftovers(const fs::path& backupDir);

// A backup being made: copied to `partial` first, named `target` once whole.
struct PendingBackup {
  fs::path target;
  fs::path partial;
};
// Picks the next numbered name in backupDir (made if missing); nothing, with `error`, if it cannot.
std::optional<PendingBackup> beginBackup(const fs::path& backupDir, std::string& error);
// Copies the store that `db` reads to `partial` (VACUUM INTO, which attaches the copy); an SQLite code.
int copyStoreTo(sqlite3* db, const fs::path& partial);
// Syncs the copy, gives it its name and keeps only the newest few backups.
bool publishBackup(const PendingBackup& pending, std::string& error);
// All three: copies the store that `db` reads to the next numbered backup. Taking only a read
// snapshot, it can run on a connection of its own beside the game's writes.
bool takeBackup(sqlite3* db, const fs::path& backupDir, std::string& error);

// Puts a fresh, empty store in place, built under a scratch name first.
bool createFresh(const fs::path& file, std::string& error);
enum class Placed { kPlaced, kBackupUnusable, kFailed };
// Copies `backup` to the store's place through a scratch copy that must first pass the check a
// live store passes (that the game can save to it); kBackupUnusable when it does not, kFailed
// when the place refused (a full disk), `error` saying why.
Placed putBackupInPlace(const fs::path& backup, const fs::path& file, std::string& error);

}  // namespace velmora::engine::store::detail
