// Damaged or foreign store files: each is kept aside untouched and the game goes on with the
// newest good backup, or with a fresh store.
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/core/log.h"
#include "engine/store/store.h"
#include "store_test_support.h"

namespace velmora::engine::store {
namespace {

using testing::backupFiles;
using testing::corruptFiles;
using testing::NoticeLog;
using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;
namespace fs = std::filesystem;

// The whole text is compared, so the 1 also checks that this is the first file set aside in a
// fresh folder.
constexpr const char* kRestored =
    "Saved progress was damaged and has been restored from its newest good backup. The damaged file was kept "
    "as prefs.db.corrupt-1.";
constexpr const char* kFresh =
    "Saved progress was damaged and no backup could be read; starting fresh. The damaged file was kept as "
    "prefs.db.corrupt-1.";
constexpr std::size_t kPageBytes = 4096;
// The filler texts alone come to 62,890 bytes; keys and row overhead carry the file past the
// 65,536 bytes that playThreeSessions() asks for.
constexpr int kFillers = 300;

std::string randomBytes(std::mt19937& rng, std::size_t size) {
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(rng() & 0xff);
  return bytes;
}

// The file keeps its length: the bytes are replaced in place, and a range past the end fails the
// assertion before anything is written.
void overwriteAt(const fs::path& file, std::size_t offset, const std::string& bytes) {
  std::string content = readBytes(file);
  ASSERT_LE(offset + bytes.size(), content.size());
  content.replace(offset, bytes.size(), bytes);
  writeBytes(file, content);
}

std::string fillerText(int i) { return "filler " + std::to_string(i) + std::string(200, '.'); }

// The result is a sound SQLite file that merely lacks the prefs table, so an integrity check alone
// would not tell it from a store.
void makeForeignDatabase(const fs::path& file) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TABLE highscores (name TEXT, score INTEGER);"
                         "INSERT INTO highscores VALUES ('someone else', 9000);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
}

// Changes a store file by hand, as a person with the sqlite3 shell could.
void runSql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// Byte 59 ends the header's text-encoding field; 4 names no encoding. The file reads and passes
// every read check, but no write goes through once a backup has been taken from it.
void spoilTextEncoding(const fs::path& file) { overwriteAt(file, 59, std::string(1, '\x04')); }

struct DamageCase {
  const char* name;
  void (*damage)(const fs::path& dataDir, std::mt19937& rng);
  bool keepBackups;
  // What the reopened store holds: the last backup's state (Level 3, Name "Ada"), an older
  // backup's (Level 2), or nothing.
  int expectedLevel;
  const char* expectedName;
  const char* expectedNotice;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const DamageCase& damage, std::ostream* out) { *out << damage.name; }

const fs::path kStoreName = "prefs.db";

const DamageCase kDamageCases[] = {
    {"HeaderOverwritten",
     [](const fs::path& dir, std::mt19937& rng) { overwriteAt(dir / kStoreName, 0, randomBytes(rng, 100)); }, true, 3,
     "Ada", kRestored},
    {"MiddlePageScribbled",
     [](const fs::path& dir, std::mt19937& rng) {
       // Integer division lands on a page boundary: with 21 pages, 21 / 2 * 4096 = 40960, so the
       // eleventh page is replaced whole and the header stays readable.
       const std::size_t pages = fs::file_size(dir / kStoreName) / kPageBytes;
       overwriteAt(dir / kStoreName, pages / 2 * kPageBytes, randomBytes(rng, kPageBytes));
     },
     true, 3, "Ada", kRestored},
    {"TruncatedToHalf",
     [](const fs::path& dir, std::mt19937&) { fs::resize_file(dir / kStoreName, fs::file_size(dir / kStoreName) / 2); },
     true, 3, "Ada", kRestored},
    {"ZeroBytes", [](const fs::path& dir, std::mt19937&) { fs::resize_file(dir / kStoreName, 0); }, true, 3, "Ada",
     kRestored},
    {"RandomBytes",
     [](const fs::path& dir, std::mt19937& rng) {
       writeBytes(dir / kStoreName, randomBytes(rng, fs::file_size(dir / kStoreName)));
     },
     true, 3, "Ada", kRestored},
    {"ForeignSqliteFile",
     [](const fs::path& dir, std::mt19937&) {
       fs::remove(dir / kStoreName);
       makeForeignDatabase(dir / kStoreName);
     },
     true, 3, "Ada", kRestored},
    {"HeaderOverwrittenWithJournalBeside",
     [](const fs::path& dir, std::mt19937& rng) {
       overwriteAt(dir / kStoreName, 0, randomBytes(rng, 100));
       writeBytes(dir / "prefs.db-wal", randomBytes(rng, 2 * kPageBytes));
     },
     true, 3, "Ada", kRestored},
    {"NewestBackupDamagedToo",
     [](const fs::path& dir, std::mt19937& rng) {
       overwriteAt(dir / kStoreName, 0, randomBytes(rng, 100));
       overwriteAt(backupFiles(dir).back(), 0, randomBytes(rng, 100));
     },
     true, 2, "", kRestored},
    {"TextEncodingByte", [](const fs::path& dir, std::mt19937&) { spoilTextEncoding(dir / kStoreName); }, true, 3,
     "Ada", kRestored},
    // A backup taken from such a store before this version has the byte too: the older one serves.
    {"TextEncodingByteInTheNewestBackupToo",
     [](const fs::path& dir, std::mt19937&) {
       spoilTextEncoding(dir / kStoreName);
       spoilTextEncoding(backupFiles(dir).back());
     },
     true, 2, "", kRestored},
    // Made by hand with a TEXT value column: every number would read as text.
    {"ValueColumnTypedText",
     [](const fs::path& dir, std::mt19937&) {
       fs::remove(dir / kStoreName);
       runSql(dir / kStoreName,
              "PRAGMA application_id = 1447841106; PRAGMA user_version = 1;"
              "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID;"
              "INSERT INTO prefs VALUES ('Level', 9);");
     },
     true, 3, "Ada", kRestored},
    // A trigger would delete a car behind a purchase's back.
    {"TriggerInside",
     [](const fs::path& dir, std::mt19937&) {
       runSql(dir / kStoreName,
              "CREATE TRIGGER lose_car AFTER UPDATE ON prefs BEGIN DELETE FROM prefs WHERE key = 'car5'; END;");
     },
     true, 3, "Ada", kRestored},
    {"ViewInside",
     [](const fs::path& dir, std::mt19937&) { runSql(dir / kStoreName, "CREATE VIEW coins AS SELECT * FROM prefs;"); },
     true, 3, "Ada", kRestored},
    {"ZeroBytesNoBackup", [](const fs::path& dir, std::mt19937&) { fs::resize_file(dir / kStoreName, 0); }, false, 0,
     "", kFresh},
    {"ForeignSqliteFileNoBackup",
     [](const fs::path& dir, std::mt19937&) {
       fs::remove(dir / kStoreName);
       makeForeignDatabase(dir / kStoreName);
     },
     false, 0, "", kFresh},
};

class DamagedStoreTest : public ::testing::TestWithParam<DamageCase> {
 protected:
  void SetUp() override { core::setConsoleLogging(false); }
  void TearDown() override { core::setConsoleLogging(true); }

  // Three sessions, so that the newest backup holds the second session's values and an older
  // one the first's; the last session writes after its backup.
  void playThreeSessions() {
    {
      auto store = Store::open(dir.path());
      ASSERT_TRUE(store->setInt("Level", 2));
    }
    {
      auto store = Store::open(dir.path());
      ASSERT_TRUE(store->setInt("Level", 3));
      ASSERT_TRUE(store->setText("Name", "Ada"));
      // Enough rows for the file to have a middle worth scribbling on.
      for (int i = 0; i < kFillers; ++i) ASSERT_TRUE(store->setText("Filler" + std::to_string(i), fillerText(i)));
    }
    {
      auto store = Store::open(dir.path());
      ASSERT_TRUE(store->setInt("Level", 4));
      ASSERT_TRUE(store->setText("Late", "written after the last backup"));
    }
    ASSERT_GE(fs::file_size(dir.path() / kStoreName), 16 * kPageBytes);
  }

  TempDir dir;
};

TEST_P(DamagedStoreTest, IsKeptAsideAndTheGameGoesOn) {
  const DamageCase& damage = GetParam();
  playThreeSessions();
  if (!damage.keepBackups) fs::remove_all(dir.path() / "backups");
  std::mt19937 rng(20240611);
  damage.damage(dir.path(), rng);

  // The bytes as damaged, to be found again beside the store.
  std::vector<std::pair<std::string, std::string>> damagedFiles;
  // Read before the store is opened, since opening moves these files; in the case with a journal
  // this collects the suffixes "" and "-wal".
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    const fs::path file = dir.path() / (std::string("prefs.db") + suffix);
    if (fs::exists(file)) damagedFiles.emplace_back(suffix, readBytes(file));
  }

  NoticeLog notices;
  {
    auto store = Store::open(dir.path(), notices.fn());
    EXPECT_EQ(notices.messages, std::vector<std::string>{damage.expectedNotice});
    EXPECT_EQ(store->getInt("Level"), damage.expectedLevel);
    EXPECT_EQ(store->getText("Name"), damage.expectedName);
    EXPECT_FALSE(store->hasKey("Late"));
    // The fillers were written in the session that set Level 3, so the Level 2 backup has none.
    if (damage.expectedLevel == 3) {
      EXPECT_EQ(store->getText("Filler150"), fillerText(150));
    }
    EXPECT_TRUE(store->setInt("AfterRecovery", 1));
  }

  const std::vector<fs::path> kept = corruptFiles(dir.path());
  ASSERT_EQ(kept.size(), 1u);
  for (const auto& [suffix, bytes] : damagedFiles) {
    SCOPED_TRACE("prefs.db" + suffix);
    // A companion's suffix follows the number, as in prefs.db.corrupt-1-wal, so it still pairs
    // with its main file.
    const fs::path keptFile = kept[0].string() + suffix;
    ASSERT_TRUE(fs::exists(keptFile));
    // Compared as a bool, so a mismatch does not print tens of kilobytes of binary data.
    EXPECT_TRUE(readBytes(keptFile) == bytes);
  }

  // The recovered store is a normal one from now on.
  notices.messages.clear();
  auto reopened = Store::open(dir.path(), notices.fn());
  EXPECT_TRUE(notices.messages.empty());
  EXPECT_EQ(reopened->getInt("AfterRecovery"), 1);
  EXPECT_EQ(corruptFiles(dir.path()).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedStoreTest, ::testing::ValuesIn(kDamageCases),
                         [](const ::testing::TestParamInfo<DamageCase>& param) {
                           // GoogleTest wants these names unique and made of letters, digits or
                           // underscores, which a new case's name must respect.
                           return std::string(param.param.name);
                         });

// A store file that vanished (a crash between moving a damaged file aside and putting the
// backup in place) comes back from the backup rather than starting over.
TEST_F(DamagedStoreTest, MissingFileComesBackFromTheBackup) {
  playThreeSessions();
  // With no damaged file there is nothing to set aside, which is why the notice speaks of missing
  // progress and corruptFiles() stays empty.
  fs::remove(dir.path() / kStoreName);
  NoticeLog notices;
  auto store = Store::open(dir.path(), notices.fn());
  EXPECT_EQ(store->getInt("Level"), 3);
  EXPECT_EQ(notices.messages,
            std::vector<std::string>{"Saved progress was missing and has been restored from its newest good backup."});
  EXPECT_TRUE(corruptFiles(dir.path()).empty());
}

}  // namespace
}  // namespace velmora::engine::store
