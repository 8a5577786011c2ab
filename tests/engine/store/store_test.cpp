/*
 * Exercises a Store against real files in a temporary directory: typed values, deletes, backups,
 * the journal, a folder that cannot be used, and writes held until a commit. To prove that
 * something was saved, a test lets the writing Store go out of scope, which closes it, and opens
 * the same directory again. Where the Store's own answers are not enough, a raw sqlite3 connection
 * changes or reads the file, or the file is copied alone into a second directory. Notices gather
 * in the fixture's log across opens, so one check at the end of a test covers the earlier opens
 * too.
 */
#include "engine/store/store.h"

#include <algorithm>
#include <climits>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/log.h"
#include "store_test_support.h"

namespace velmora::engine::store {
namespace {

using testing::backupFiles;
using testing::NoticeLog;
using testing::readBytes;
using testing::TempDir;
namespace fs = std::filesystem;

// Each test gets a new fixture object and so its own directory and notice log. A store held in a
// test body is destroyed before these members, so it closes while its directory object still
// exists.
class StoreTest : public ::testing::Test {
 protected:
  // The console switch lives outside the fixture, so TearDown has to turn it back on for whatever
  // runs next.
  void SetUp() override { core::setConsoleLogging(false); }
  void TearDown() override { core::setConsoleLogging(true); }

  // Calling this again in the same test reopens the same files. The previous store should be
  // closed first, as the tests do by ending its scope, or the second open would not show what
  // closing left on disk.
  std::unique_ptr<Store> openStore() { return Store::open(dir.path(), notices.fn()); }

  TempDir dir;
  NoticeLog notices;
};

// Opening alone creates the file, and asking for a key with a default must not store that default:
// entries() is still empty after the reads with 250 and "Roadster".
TEST_F(StoreTest, AbsentKeysGiveTheDefault) {
  auto store = openStore();
  EXPECT_EQ(store->path(), dir.path() / "prefs.db");
  EXPECT_TRUE(fs::exists(store->path()));
  EXPECT_FALSE(store->hasKey("Coins"));
  EXPECT_EQ(store->getInt("Coins"), 0);
  EXPECT_EQ(store->getInt("Coins", 250), 250);
  EXPECT_EQ(store->getText("Car"), "");
  EXPECT_EQ(store->getText("Car", "Roadster"), "Roadster");
  EXPECT_TRUE(store->entries().empty());
  EXPECT_TRUE(notices.messages.empty());
}

TEST_F(StoreTest, ValuesRoundTripAndSurviveReopening) {
  using Value = std::variant<int, std::string>;
  // The strings with a NUL inside need their length given, since the plain const char* constructor
  // stops at the first NUL. "Nul\0Key" is 3 + 1 + 3 = 7 bytes.
  const std::vector<std::pair<std::string, Value>> cases = {
      {"Coins", 1250},
      {"Zero", 0},
      {"Negative", -42},
      {"Max", INT_MAX},
      {"Min", INT_MIN},
      {"Car", std::string("Roadster")},
      {"EmptyText", std::string()},
      {"Unicode", std::string("Straße \xe6\x97\xa5\xe6\x9c\xac")},
      {"EmbeddedNul", std::string("a\0b", 3)},
      {"Long", std::string(100000, 'q')},
      {"", 7},  // the empty key is a key like any other
      {std::string("Nul\0Key", 7), std::string("kept apart from \"Nul\"")},
  };
  // Run twice, first on the store that made the writes and then on a reopened one, so a value that
  // was right only in memory fails the second pass.
  auto expectAll = [&](const Store& store) {
    for (const auto& [key, value] : cases) {
      SCOPED_TRACE(key);
      EXPECT_TRUE(store.hasKey(key));
      if (const int* number = std::get_if<int>(&value)) {
        EXPECT_EQ(store.getInt(key, 99), *number);
        // A read of the wrong type gives the caller's default and converts nothing: 1250 does not
        // come back as "1250", and text does not come back as 0.
        EXPECT_EQ(store.getText(key, "default"), "default");
      } else {
        EXPECT_EQ(store.getText(key, "default"), std::get<std::string>(value));
        EXPECT_EQ(store.getInt(key, 99), 99);
      }
    }
    // Fails if a key is cut at its NUL anywhere on the way in or out, because "Nul\0Key" would
    // then be found as "Nul".
    EXPECT_FALSE(store.hasKey("Nul"));
    const std::vector<Store::Entry> entries = store.entries();
    ASSERT_EQ(entries.size(), cases.size());
    // Strictly less, so this checks both that entries() is sorted by key and that no key appears
    // twice.
    for (std::size_t i = 1; i < entries.size(); ++i) EXPECT_LT(entries[i - 1].key, entries[i].key);
  };
  {
    auto store = openStore();
    for (const auto& [key, value] : cases) {
      if (const int* number = std::get_if<int>(&value)) {
        EXPECT_TRUE(store->setInt(key, *number));
      } else {
        EXPECT_TRUE(store->setText(key, std::get<std::string>(value)));
      }
    }
    expectAll(*store);
  }
  auto reopened = openStore();
  expectAll(*reopened);
  EXPECT_TRUE(notices.messages.empty());
}

// A key holds one value of one type. Writing the other type replaces the old value, so the int 5
// under Best is gone and getInt falls back to -1. Flip goes int, text, int to show that the change
// works in both directions, and the reopening shows that the type is saved with the value.
TEST_F(StoreTest, LastWriteDecidesTheType) {
  {
    auto store = openStore();
    ASSERT_TRUE(store->setInt("Best", 5));
    ASSERT_TRUE(store->setText("Best", "five"));
    EXPECT_EQ(store->getInt("Best", -1), -1);
    EXPECT_EQ(store->getText("Best"), "five");
    ASSERT_TRUE(store->setInt("Flip", 1));
    ASSERT_TRUE(store->setText("Flip", "one"));
    ASSERT_TRUE(store->setInt("Flip", 2));
    EXPECT_EQ(store->getText("Flip", "none"), "none");
  }
  auto store = openStore();
  EXPECT_EQ(store->getInt("Best", -1), -1);
  EXPECT_EQ(store->getText("Best"), "five");
  EXPECT_EQ(store->getInt("Flip"), 2);
  const std::vector<Store::Entry> entries = store->entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].key, "Best");
  EXPECT_EQ(std::get<std::string>(entries[0].value), "five");
}

// Values the game never writes, put in by hand: read as the nearest int (or left out), each with
// a log line, never silently.
TEST_F(StoreTest, ValuesTheGameNeverWritesAreReadWithALogLine) {
  {
    auto store = openStore();
    ASSERT_TRUE(store->setInt("Coins", 1));
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir.path() / "prefs.db").c_str(), &db), SQLITE_OK);
  // The scope above has closed the store, so this connection has the file to itself. 99999999999
  // lies beyond INT_MAX (2147483647), 12.75 has to lose its fraction, and the Coins row written as
  // a number is replaced by text.
  ASSERT_EQ(sqlite3_exec(db,
                         "INSERT OR REPLACE INTO prefs VALUES ('Huge', 99999999999), ('Tiny', -99999999999),"
                         "('Real', 12.75), ('Blob', x'00ff'), ('Coins', 'lots')",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  // Drops the lines logged so far, so the counts below cover only the open and the reads that
  // follow.
  core::clearLogCapture();
  auto store = openStore();
  EXPECT_EQ(store->access(), Store::Access::kReadWrite);
  EXPECT_EQ(store->getInt("Huge"), INT_MAX);
  EXPECT_EQ(store->getInt("Tiny"), INT_MIN);
  EXPECT_EQ(store->getInt("Real"), 12);
  EXPECT_FALSE(store->hasKey("Blob"));
  EXPECT_EQ(store->getInt("Coins", 500), 500);
  // The same read a second time on purpose: the count for Coins below must still be 1.
  EXPECT_EQ(store->getInt("Coins", 500), 500);
  const std::vector<std::string>& lines = core::capturedLogLines();
  auto count = [&](std::string_view text) {
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != l.npos; });
  };
  EXPECT_EQ(count("an out-of-range integer under 'Huge' read as 2147483647"), 1);
  EXPECT_EQ(count("an out-of-range integer under 'Tiny' read as -2147483648"), 1);
  EXPECT_EQ(count("a real number under 'Real' read as 12"), 1);
  EXPECT_EQ(count("a value the game cannot read under 'Blob'"), 1);
  EXPECT_EQ(count("'Coins' holds text where a number is read; read as 500"), 1);  // once, not every frame
}

TEST_F(StoreTest, DeletesAreSavedToo) {
  {
    auto store = openStore();
    ASSERT_TRUE(store->setInt("Coins", 10));
    ASSERT_TRUE(store->setText("Car", "Roadster"));
    ASSERT_TRUE(store->setInt("Laps", 3));
    EXPECT_TRUE(store->deleteKey("Coins"));
    // Deleting a key that was never set counts as success, not as a failed write.
    EXPECT_TRUE(store->deleteKey("NeverSet"));
    EXPECT_FALSE(store->hasKey("Coins"));
    EXPECT_EQ(store->getInt("Coins", -1), -1);
  }
  {
    auto store = openStore();
    EXPECT_FALSE(store->hasKey("Coins"));
    EXPECT_EQ(store->getText("Car"), "Roadster");
    EXPECT_TRUE(store->deleteAll());
    EXPECT_TRUE(store->entries().empty());
    // A write after the erase shows that the store stays usable, and the single entry found at the
    // next open shows that both the erase and this write reached the file.
    EXPECT_TRUE(store->setInt("AfterErase", 1));
  }
  auto store = openStore();
  ASSERT_EQ(store->entries().size(), 1u);
  EXPECT_EQ(store->getInt("AfterErase"), 1);
}

// Keys come from scripts as well as code; none of them may change what a statement does.
TEST_F(StoreTest, SqlLookingKeysArePlainKeys) {
  const std::vector<std::string> keys = {
      "x'); DROP TABLE prefs; --",
      "' OR 1=1 --",
      "\"; DELETE FROM prefs; --",
      "key', 1); INSERT INTO prefs VALUES ('evil', 666); --",
      "?1",
      ":value",
      "prefs",
      "%",
      "*",
  };
  {
    auto store = openStore();
    ASSERT_TRUE(store->setInt("Coins", 10));
    // Each key is used twice, as it stands with text and with "#" added for an int, so a statement
    // that touches more than its own row shows up in a neighbour.
    for (std::size_t i = 0; i < keys.size(); ++i) {
      ASSERT_TRUE(store->setText(keys[i], keys[i] + " value")) << keys[i];
      ASSERT_TRUE(store->setInt(keys[i] + "#", static_cast<int>(i))) << keys[i];
    }
    // Pasted into the statement's text, this key could make the condition true for every row, and
    // "%" would match every key under LIKE. Both must remove exactly one row, and their "#"
    // partners must remain.
    EXPECT_TRUE(store->deleteKey("' OR 1=1 --"));
    EXPECT_TRUE(store->deleteKey("%"));
  }
  auto store = openStore();
  EXPECT_TRUE(notices.messages.empty());
  EXPECT_EQ(store->getInt("Coins"), 10);
  EXPECT_FALSE(store->hasKey("evil"));
  // Coins, plus two rows for each of the 9 keys, less the two deleted: 1 + 18 - 2 = 17. An extra
  // row such as "evil" or a lost one changes the sum.
  EXPECT_EQ(store->entries().size(), 1 + 2 * keys.size() - 2);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const bool deleted = keys[i] == "' OR 1=1 --" || keys[i] == "%";
    EXPECT_EQ(store->getText(keys[i], "gone"), deleted ? "gone" : keys[i] + " value") << keys[i];
    EXPECT_EQ(store->getInt(keys[i] + "#", -1), static_cast<int>(i)) << keys[i];
  }
}

// Each open keeps a copy of the last good state; only the newest three stay.
TEST_F(StoreTest, EachOpenKeepsABackupAndOnlyTheNewestThree) {
  constexpr int kOpens = 5;
  for (int round = 1; round <= kOpens; ++round) {
    auto store = openStore();
    ASSERT_TRUE(store->setInt("Round", round));
  }
  const std::vector<fs::path> backups = backupFiles(dir.path());
  ASSERT_EQ(backups.size(), 3u);  // opens within one second still get distinct names
  // Sorted by name is sorted by time: the newest was taken at the last open, before its write.
  const int expectedRounds[] = {2, 3, 4};
  for (std::size_t i = 0; i < backups.size(); ++i) {
    SCOPED_TRACE(backups[i].string());
    EXPECT_TRUE(backups[i].filename().string().starts_with("prefs-"));
    TempDir restoredDir;
    // The backup is put alone under the store's own name in an empty directory, so it must be a
    // complete store by itself. A notice at this open would mean it was taken for damaged.
    fs::copy_file(backups[i], restoredDir.path() / "prefs.db");
    NoticeLog restoredNotices;
    auto restored = Store::open(restoredDir.path(), restoredNotices.fn());
    EXPECT_EQ(restored->getInt("Round"), expectedRounds[i]);
    EXPECT_TRUE(restoredNotices.messages.empty());
  }
}

// The automatic checkpoint would stall a write for a frame, so only checkpoint() and closing
// fold the journal into the file.
TEST_F(StoreTest, JournalIsFoldedInOnlyAtCheckpointAndClose) {
  auto store = openStore();
  ASSERT_TRUE(store->setInt("Seed", 1));
  store->checkpoint();
  // Taken after a checkpoint, so the seed write is already in the file and any later difference
  // comes from the loop.
  const std::string fileBefore = readBytes(store->path());
  // ~10 journal pages per write: twice SQLite's 1000-page automatic checkpoint.
  // (Every byte changes: SQLite rewrites only the pages that differ.)
  std::string value;
  for (int i = 0; i < 200; ++i) {
    // Neighbouring rounds use different letters, and the last one, i = 199, leaves 'r' (199 % 26 =
    // 17), which is the value the copy must hold.
    value.assign(40000, static_cast<char>('a' + i % 26));
    ASSERT_TRUE(store->setText("Ghost", value));
  }
  EXPECT_EQ(readBytes(store->path()), fileBefore);

  store->checkpoint();
  TempDir copyDir;
  fs::copy_file(store->path(), copyDir.path() / "prefs.db");  // the file alone, no journal
  EXPECT_EQ(Store::open(copyDir.path())->getText("Ghost"), value);

  // Closing the last connection lets SQLite fold in what remains and remove the journal file, so a
  // leftover -wal would point to a connection still open.
  store.reset();
  EXPECT_FALSE(fs::exists(dir.path() / "prefs.db-wal"));
}

// A folder that cannot hold the store: the game still runs, reads give defaults, writes fail,
// and the one notice says so at the start.
TEST_F(StoreTest, UnusableDataFolderKeepsTheGameRunning) {
  // A path below a regular file fails with "Not a directory" whatever the user's rights are, so
  // the test also holds when run as root, where permission bits would not stop the write.
  const fs::path notAFolder = dir.path() / "occupied";
  testing::writeBytes(notAFolder, "a file where the data folder should be");
  auto store = Store::open(notAFolder / "data", notices.fn());
  EXPECT_EQ(store->getInt("Coins", 5), 5);
  EXPECT_FALSE(store->setInt("Coins", 10));
  EXPECT_FALSE(store->setText("Car", "Roadster"));
  EXPECT_FALSE(store->deleteAll());
  // The refused write must not linger in memory either: the default 5 comes back, not 10.
  EXPECT_EQ(store->getInt("Coins", 5), 5);
  store->checkpoint();
  EXPECT_EQ(store->access(), Store::Access::kNone);
  // Exactly one message, although three writes have failed since the open: they add no notices of
  // their own.
  EXPECT_EQ(notices.messages, std::vector<std::string>{
                                  "The data folder could not be made (Not a directory): progress will not be saved."});
}

}  // namespace
}  // namespace velmora::engine::store

namespace velmora::engine::store {
namespace {

using testing::NoticeLog;
using testing::TempDir;

// What another reader of the file sees: only what has been committed.
int committedInt(const fs::path& file, const char* key) {
  // Gives -1 both when the file cannot be opened and when the key has no committed row, so callers
  // must not store -1 themselves. The handle is closed after a failed open too, since SQLite may
  // hand one out even then.
  sqlite3* db = nullptr;
  int value = -1;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &select, nullptr);
    sqlite3_bind_text(select, 1, key, -1, SQLITE_STATIC);
    if (sqlite3_step(select) == SQLITE_ROW) value = sqlite3_column_int(select, 0);
    sqlite3_finalize(select);
  }
  sqlite3_close(db);
  return value;
}

class HeldWritesTest : public ::testing::Test {
 protected:
  void SetUp() override { core::setConsoleLogging(false); }
  void TearDown() override { core::setConsoleLogging(true); }
  TempDir dir;
  NoticeLog notices;
};

TEST_F(HeldWritesTest, AreReadAtOnceAndDurableTogetherAtTheCommit) {
  auto store = Store::open(dir.path(), notices.fn());
  std::vector<std::vector<Store::Change>> commits;
  int pending = 0;
  // The span only views the changes, so the durable ones are copied into commits to be looked at
  // after the callback. The lambda refers to locals declared after the store, which would be
  // destroyed before it; the reset() further down closes the store while they still exist.
  store->observeCommits([&](Store::CommitPhase phase, std::span<const Store::Change> changes) {
    if (phase == Store::CommitPhase::kPending) pending += static_cast<int>(changes.size());
    if (phase == Store::CommitPhase::kDurable) commits.emplace_back(changes.begin(), changes.end());
  });
  store->holdWrites(true);
  ASSERT_TRUE(store->setInt("Coins", 500));
  ASSERT_TRUE(store->setInt("car5", 1));
  ASSERT_TRUE(store->setInt("Coins", 400));
  // Ghost was never set, yet its delete is still reported as a change. Together with both writes
  // to Coins, which are not merged, that makes the four changes expected below, in call order.
  ASSERT_TRUE(store->deleteKey("Ghost"));
  EXPECT_EQ(store->getInt("Coins"), 400);
  // The store already answers 400 while a second connection finds no row at all, which is what
  // separates a held write from a committed one.
  EXPECT_EQ(committedInt(store->path(), "Coins"), -1);
  EXPECT_TRUE(commits.empty());

  EXPECT_TRUE(store->commit());
  EXPECT_EQ(pending, 4);  // told before the commit, so a log can say what a kill may keep
  EXPECT_EQ(committedInt(store->path(), "Coins"), 400);
  EXPECT_EQ(committedInt(store->path(), "car5"), 1);
  ASSERT_EQ(commits.size(), 1u);
  ASSERT_EQ(commits[0].size(), 4u);
  EXPECT_EQ(commits[0][2].key, "Coins");
  EXPECT_EQ(std::get<int>(commits[0][2].value), 400);
  EXPECT_EQ(commits[0][3].kind, Store::Change::Kind::kDelete);
  EXPECT_TRUE(store->commit());  // nothing held: nothing to tell
  EXPECT_EQ(commits.size(), 1u);

  // Held writes left at closing are committed with it.
  ASSERT_TRUE(store->setInt("Coins", 300));
  store.reset();
  EXPECT_EQ(Store::open(dir.path())->getInt("Coins"), 300);
  EXPECT_TRUE(notices.messages.empty());
}

// A frame whose commit cannot be made keeps none of its writes, and the frames before it stand.
TEST_F(HeldWritesTest, FailedCommitUndoesTheWholeFrame) {
  {
    // This store closes before the fork, because an SQLite connection must not be carried into a
    // child process.
    auto store = Store::open(dir.path());
    ASSERT_TRUE(store->setInt("Coins", 1000));
  }
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  // The file size limit cannot be taken back once its hard value is lowered, so it is set in a
  // child. A failed assertion there would not reach the parent's test result, so the child only
  // reports text through the pipe and the parent judges it.
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    // 262144 bytes: enough for the small store, while the blob of 524288 cannot fit. A write past
    // the limit raises SIGXFSZ, which ends a process by default, so the WIFEXITED check below also
    // proves that the child outlived it.
    constexpr rlim_t kLimit = 256 * 1024;
    const rlimit limit{kLimit, kLimit};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    int noticeCount = 0;
    auto store = Store::open(dir.path(), [&](const std::string&) { ++noticeCount; });
    store->holdWrites(true);
    // A purchase: the car and its price in one frame, with a blob too big for the disk.
    store->setInt("car5", 1);
    store->setInt("Coins", 0);
    store->setText("Blob", std::string(2 * kLimit, 'b'));
    const bool committed = store->commit();
    // Read from the same store right after the failed commit, so these are the values the game
    // would go on with: the 1000 from before the frame, not the held 0.
    std::string report = "committed " + std::to_string(committed) + " coins " + std::to_string(store->getInt("Coins")) +
                         " car5 " + std::to_string(store->getInt("car5", -1)) + " blob " +
                         std::to_string(store->hasKey("Blob")) + " notices " + std::to_string(noticeCount) +
                         " undone " + std::to_string(store->undoneCommits()) + "\n";
    // The next frame is a frame like any other.
    store->setInt("Coins", 990);
    report += "next " + std::to_string(store->commit()) + "\n";
    // _exit skips destructors, so the child neither closes the store nor destroys its copy of the
    // fixture, whose directory the parent still needs. If the report cannot be written, the output
    // stays empty and the comparison fails.
    if (::write(fds[1], report.data(), report.size()) < 0) ::_exit(3);
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string output;
  char buffer[512];
  // read() returns 0 only once every write end is closed, which is why the parent closes its own
  // first. Reading to the end before waitpid keeps the child from blocking on a full pipe.
  for (ssize_t got; (got = ::read(fds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, got);
  ::close(fds[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(output, "committed 0 coins 1000 car5 -1 blob 0 notices 1 undone 1\nnext 1\n");
  // The child never closed its store, so 990 must come from the commit alone, and the open after
  // such an abrupt end must raise no notice.
  auto store = Store::open(dir.path(), notices.fn());
  EXPECT_EQ(store->getInt("Coins"), 990);
  EXPECT_FALSE(store->hasKey("car5"));
  EXPECT_TRUE(notices.messages.empty());
}

}  // namespace
}  // namespace velmora::engine::store
