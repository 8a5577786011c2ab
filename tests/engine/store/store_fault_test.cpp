// Stores that are whole but cannot be used as they stand, and the ways of losing progress that
// have nothing to do with damaged bytes: a second game on the folder, a clock set ahead,
// backups a whole run old, a kill during a backup.
#include <chrono>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/store/store.h"
#include "store_test_support.h"

namespace velmora::engine::store {
namespace {

using testing::backupFiles;
using testing::NoticeLog;
using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;
namespace fs = std::filesystem;

class StoreFaultTest : public ::testing::Test {
 protected:
  void SetUp() override { core::setConsoleLogging(false); }
  void TearDown() override { core::setConsoleLogging(true); }

  // One session that writes Coins, closed normally (so its start left a backup behind it).
  void session(int coins) {
    auto store = Store::open(dir.path());
    ASSERT_EQ(store->access(), Store::Access::kReadWrite);
    ASSERT_TRUE(store->setInt("Coins", coins));
  }

  void damageStore() { writeBytes(dir.path() / "prefs.db", std::string(8192, 'x')); }

  TempDir dir;
};

// Runs `body` in a child process and returns what it wrote, so that process-wide settings (a
// file-size limit, another user) stay out of the test process. No gtest in the child.
struct ChildResult {
  int status = 0;
  std::string output;
};

ChildResult inChild(const std::function<std::string()>& body) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    const std::string text = body();
    if (::write(fds[1], text.data(), text.size()) < 0) ::_exit(3);
    ::_exit(0);
  }
  ::close(fds[1]);
  ChildResult result;
  char buffer[4096];
  for (ssize_t got; (got = ::read(fds[0], buffer, sizeof buffer)) > 0;) result.output.append(buffer, got);
  ::close(fds[0]);
  ::waitpid(child, &result.status, 0);
  return result;
}

std::string describe(const Store& store, const std::vector<std::string>& notices) {
  std::ostringstream out;
  out << "access " << static_cast<int>(store.access()) << "\ncoins " << store.getInt("Coins", -1) << "\n";
  for (const std::string& notice : notices) out << "notice " << notice << "\n";
  return out.str();
}

// As nobody: root writes in any folder, whatever its mode says.
void becomeAnotherUser() {
  if (::geteuid() != 0) return;
  if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(4);
}

TEST_F(StoreFaultTest, OneRunningGameOwnsTheDataFolder) {
  auto first = Store::open(dir.path());
  ASSERT_TRUE(first->setInt("Coins", 400));
  EXPECT_THROW(Store::open(dir.path()), FolderInUse);

  // Another process, too, for as long as the first game runs.
  const ChildResult whileOpen = inChild([&] {
    try {
      Store::open(dir.path());
      return std::string("opened");
    } catch (const FolderInUse& e) {
      return std::string("in use: ") + e.what();
    }
  });
  EXPECT_TRUE(whileOpen.output.starts_with("in use: another copy of the game is running")) << whileOpen.output;
  EXPECT_NE(whileOpen.output.find(dir.path().string()), std::string::npos) << whileOpen.output;
  EXPECT_EQ(first->getInt("Coins"), 400);

  first.reset();
  auto next = Store::open(dir.path());
  EXPECT_EQ(next->getInt("Coins"), 400);
}

// The folder is held through the open folder, not through the lock file's name.
TEST_F(StoreFaultTest, RemovedLockFileLetsNoSecondGameIn) {
  auto first = Store::open(dir.path());
  ASSERT_TRUE(first->setInt("Coins", 400));
  fs::remove(dir.path() / "prefs.lock");
  const ChildResult second = inChild([&] {
    try {
      auto store = Store::open(dir.path());
      store->setInt("Coins", 50000);
      return std::string("opened");
    } catch (const FolderInUse&) {
      return std::string("in use");
    }
  });
  EXPECT_EQ(second.output, "in use");
  EXPECT_THROW(Store::open(dir.path()), FolderInUse);
  ASSERT_TRUE(first->setInt("Coins", 300));
  first.reset();
  EXPECT_EQ(Store::open(dir.path())->getInt("Coins"), 300);
}

// A person's sqlite3 shell holding the write lock for a moment makes a write wait, not fail.
TEST_F(StoreFaultTest, WriteWaitsForAnotherWriterInsteadOfFailing) {
  NoticeLog notices;
  auto store = Store::open(dir.path(), notices.fn());
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((dir.path() / "prefs.db").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  std::thread release([other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  });
  EXPECT_TRUE(store->setInt("Coins", 1000));
  release.join();
  sqlite3_close(other);
  EXPECT_TRUE(notices.messages.empty());
  store.reset();
  EXPECT_EQ(Store::open(dir.path())->getInt("Coins"), 1000);
}

// Another program holding the write lock for long never stalls a frame: the game's writes wait,
// held and readable, and go in at the first commit after it lets go.
TEST_F(StoreFaultTest, HeldLockPutsTheFrameOffInsteadOfStallingIt) {
  NoticeLog notices;
  auto store = Store::open(dir.path(), notices.fn());
  store->holdWrites(true);
  std::vector<Store::CommitPhase> phases;
  store->observeCommits([&](Store::CommitPhase phase, std::span<const Store::Change>) { phases.push_back(phase); });
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((dir.path() / "prefs.db").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  ASSERT_TRUE(store->setInt("Coins", 1000));
  const auto before = std::chrono::steady_clock::now();
  EXPECT_FALSE(store->commit());
  // Far below the 5 s a write waits when not held; generous for a loaded machine.
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(1000));
  EXPECT_EQ(store->getInt("Coins"), 1000);
  EXPECT_EQ(store->undoneCommits(), 0u);
  ASSERT_TRUE(store->setInt("car5", 1));
  for (int frame = 0; frame < 260; ++frame) EXPECT_FALSE(store->commit());
  ASSERT_EQ(notices.messages.size(), 1u);  // told once, after a while
  EXPECT_TRUE(notices.messages[0].starts_with("Another program is using the saved progress")) << notices.messages[0];

  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_TRUE(store->commit());
  EXPECT_EQ(phases, (std::vector<Store::CommitPhase>{Store::CommitPhase::kPending, Store::CommitPhase::kPending,
                                                     Store::CommitPhase::kDurable}));
  store.reset();
  auto reopened = Store::open(dir.path());
  EXPECT_EQ(reopened->getInt("Coins"), 1000);
  EXPECT_EQ(reopened->getInt("car5"), 1);
}

// A backup named by a clock that was ahead must neither be restored over newer ones nor stay for
// ever: backups go by the store's own numbering.
TEST_F(StoreFaultTest, BackupsGoByTheirNumberNotByTheClock) {
  session(100);
  {
    auto store = Store::open(dir.path());  // its backup holds 100
  }
  // What an earlier version left on a day the clock was years ahead: a backup of 100 coins.
  const fs::path clockAhead = dir.path() / "backups" / "prefs-29991231T235959Z-000.db";
  fs::rename(backupFiles(dir.path()).back(), clockAhead);
  for (const fs::path& other : backupFiles(dir.path()))
    if (other != clockAhead) fs::remove(other);
  {
    auto store = Store::open(dir.path());
    ASSERT_TRUE(store->setInt("Coins", 400));
    store->refreshBackup();
  }
  ASSERT_EQ(backupFiles(dir.path()).size(), 3u);
  damageStore();
  {
    auto store = Store::open(dir.path());
    EXPECT_EQ(store->getInt("Coins"), 400);
  }
  for (int i = 0; i < 3; ++i) session(500);
  for (const fs::path& backup : backupFiles(dir.path())) EXPECT_NE(backup, clockAhead);
}

// A name the game did not make, even one that looks like a numbered backup, steers nothing and
// is left where it is.
TEST_F(StoreFaultTest, ForeignBackupNamesAreLeftAlone) {
  session(300);
  session(300);
  const fs::path backups = dir.path() / "backups";
  const fs::path foreign = backups / "prefs-999999999999999999.db";
  const fs::path personal = backups / "prefs-my-copy.db";
  fs::copy_file(backupFiles(dir.path()).back(), foreign);
  fs::copy_file(backupFiles(dir.path()).back(), personal);
  {
    auto store = Store::open(dir.path());
    ASSERT_TRUE(store->setInt("Coins", 777));
    store->refreshBackup();
  }
  session(777);
  damageStore();
  {
    NoticeLog notices;
    auto store = Store::open(dir.path(), notices.fn());
    EXPECT_EQ(store->getInt("Coins"), 777);
  }
  EXPECT_TRUE(fs::exists(foreign));
  EXPECT_TRUE(fs::exists(personal));
  std::vector<std::string> numbered;
  for (const fs::path& backup : backupFiles(dir.path())) {
    if (backup != foreign && backup != personal) numbered.push_back(backup.filename().string());
  }
  // Starts 1, 2, 3 (after 777 was saved), 4 (the recovery's); the run's backup was number 3.
  EXPECT_EQ(numbered, (std::vector<std::string>{"prefs-00000004.db", "prefs-00000005.db", "prefs-00000006.db"}));
}

// A store the game cannot save to is never copied over the backups: three starts on it leave
// them as they were, because the first moves it aside.
TEST_F(StoreFaultTest, BackupsComeOnlyFromAStoreThatCanBeSaved) {
  session(100);
  session(200);
  const fs::path store = dir.path() / "prefs.db";
  std::string bytes = readBytes(store);
  bytes[59] = '\x04';  // a text encoding no write accepts
  writeBytes(store, bytes);
  for (int start = 0; start < 3; ++start) {
    NoticeLog notices;
    auto opened = Store::open(dir.path(), notices.fn());
    EXPECT_EQ(opened->access(), Store::Access::kReadWrite);
    EXPECT_EQ(opened->getInt("Coins"), start == 0 ? 100 : 1000 + start - 1);
    EXPECT_TRUE(opened->setInt("Coins", 1000 + start));
    EXPECT_EQ(notices.messages.size(), start == 0 ? 1u : 0u);
  }
  for (const fs::path& backup : backupFiles(dir.path())) EXPECT_NE(readBytes(backup)[59], '\x04') << backup;
  EXPECT_EQ(Store::open(dir.path())->getInt("Coins"), 1002);
}

// Damage late in a run loses at most what came after the last scene load's backup.
TEST_F(StoreFaultTest, BackupInTheRunKeepsWhatTheRunAccepted) {
  session(100);
  {
    auto store = Store::open(dir.path());
    ASSERT_TRUE(store->setInt("car5", 1));
    ASSERT_TRUE(store->setInt("Coins", 88));
    store->refreshBackup();
    store->waitForBackup();
    ASSERT_TRUE(store->setInt("Coins", 77));  // after the last backup: lost with the damage
  }
  damageStore();
  NoticeLog notices;
  auto store = Store::open(dir.path(), notices.fn());
  EXPECT_EQ(store->getInt("car5"), 1);
  EXPECT_EQ(store->getInt("Coins"), 88);
  ASSERT_EQ(notices.messages.size(), 1u);
  EXPECT_EQ(backupFiles(dir.path()).size(), 3u);
}

// A backup that cannot be made is told once, and tried again at each later scene load.
TEST_F(StoreFaultTest, FailedBackupsAreToldOnceAndTriedAgain) {
  session(100);
  fs::remove_all(dir.path() / "backups");
  writeBytes(dir.path() / "backups", "a file where the folder should be");
  NoticeLog notices;
  auto store = Store::open(dir.path(), notices.fn());
  EXPECT_EQ(store->access(), Store::Access::kReadWrite);
  EXPECT_EQ(notices.messages,
            std::vector<std::string>{
                "Progress is not being backed up: if the saved file is damaged, it cannot be restored."});
  store->refreshBackup();  // a scene load
  store->waitForBackup();
  store->refreshBackup();  // the next one hears of the failure and tries again
  store->waitForBackup();
  EXPECT_EQ(notices.messages.size(), 1u);
  fs::remove(dir.path() / "backups");
  store->refreshBackup();
  store->waitForBackup();
  EXPECT_EQ(backupFiles(dir.path()).size(), 1u);
  EXPECT_EQ(notices.messages.size(), 1u);
}

TEST_F(StoreFaultTest, BackupCutShortLeavesNothingBehind) {
  session(100);
  const fs::path backups = dir.path() / "backups";
  writeBytes(backups / "prefs-00000009.db.tmp", "half a backup");
  writeBytes(backups / "prefs-00000009.db.tmp-journal", "its journal");
  session(200);
  for (const fs::path& file : backupFiles(dir.path())) {
    EXPECT_EQ(file.string().find(".tmp"), std::string::npos) << file;
  }
}

TEST_F(StoreFaultTest, ReadOnlyFolderShowsTheProgressAndSaysItIsNotSaved) {
  session(888);
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);  // mkdtemp's 0700 would keep the other user out
  const std::string before = readBytes(dir.path() / "prefs.db");
  ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
  const ChildResult child = inChild([&] {
    becomeAnotherUser();
    NoticeLog notices;
    auto store = Store::open(dir.path(), notices.fn());
    const bool refused = !store->setInt("Coins", 999);
    return describe(*store, notices.messages) + "refused " + std::to_string(refused) + "\n";
  });
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  EXPECT_EQ(child.output,
            "access 1\ncoins 888\nnotice The data folder is read-only: your progress is shown, but progress will "
            "not be saved.\nrefused 1\n");
  EXPECT_TRUE(readBytes(dir.path() / "prefs.db") == before);
}

// A store that can be neither written nor read as it stands shows its last backup.
TEST_F(StoreFaultTest, UnreadableStoreShowsTheLastBackup) {
  session(400);
  session(400);
  fs::remove(dir.path() / "prefs.db");
  fs::create_directory(dir.path() / "prefs.db");
  NoticeLog notices;
  {
    auto store = Store::open(dir.path(), notices.fn());
    EXPECT_EQ(store->access(), Store::Access::kReadOnly);
    EXPECT_EQ(store->getInt("Coins"), 400);
  }
  ASSERT_EQ(notices.messages.size(), 1u);
  EXPECT_TRUE(
      notices.messages[0].ends_with("cannot be read either: the last backup is shown, but progress will not be "
                                    "saved."))
      << notices.messages[0];
  EXPECT_TRUE(fs::is_directory(dir.path() / "prefs.db"));
}

// A read-only folder whose journal holds writes not yet folded in: the store cannot be read as it
// stands (its shared-memory file cannot be made), so the last backup is shown.
TEST_F(StoreFaultTest, ReadOnlyFolderWithAFullJournalShowsTheLastBackup) {
  session(300);
  session(300);  // its start's backup holds 300
  const fs::path store = dir.path() / "prefs.db";
  std::string main, journal;
  {
    auto open = Store::open(dir.path());
    ASSERT_TRUE(open->setInt("Coins", 450));
    // The files as a kill would leave them: the write in the journal only.
    main = readBytes(store);
    journal = readBytes(fs::path(store.string() + "-wal"));
  }
  ASSERT_FALSE(journal.empty());
  writeBytes(store, main);
  writeBytes(fs::path(store.string() + "-wal"), journal);
  fs::remove(fs::path(store.string() + "-shm"));
  ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
  const ChildResult child = inChild([&] {
    becomeAnotherUser();
    NoticeLog notices;
    auto opened = Store::open(dir.path(), notices.fn());
    return describe(*opened, notices.messages);
  });
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  EXPECT_TRUE(
      child.output.starts_with("access 1\ncoins 300\nnotice The data folder is read-only, and it cannot be "
                               "read either: the last backup is shown, but progress will not be saved."))
      << child.output;
}

TEST_F(StoreFaultTest, DanglingLinkShowsTheBackupAndLeavesTheLink) {
  session(400);
  session(400);  // its backup holds 400
  fs::remove(dir.path() / "prefs.db");
  fs::create_symlink("/nonexistent/velmora/prefs.db", dir.path() / "prefs.db");
  NoticeLog notices;
  {
    auto store = Store::open(dir.path(), notices.fn());
    EXPECT_EQ(store->access(), Store::Access::kReadOnly);
    EXPECT_EQ(store->getInt("Coins"), 400);
    EXPECT_FALSE(store->setInt("Coins", 500));
  }
  EXPECT_EQ(notices.messages,
            std::vector<std::string>{"Saved progress links to a missing file (/nonexistent/velmora/prefs.db): the "
                                     "last backup is shown, but progress will not be saved until it is back."});
  EXPECT_TRUE(fs::is_symlink(dir.path() / "prefs.db"));
  EXPECT_EQ(fs::read_symlink(dir.path() / "prefs.db"), "/nonexistent/velmora/prefs.db");
}

// No room to put the backup back: the backup is shown, nothing is saved over anything.
TEST_F(StoreFaultTest, FullDiskAtRecoveryShowsTheBackup) {
  session(400);
  session(400);
  damageStore();
  const ChildResult child = inChild([&] {
    // Smaller than the backup, as a disk with a few bytes left.
    const rlimit limit{2048, 2048};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    NoticeLog notices;
    auto store = Store::open(dir.path(), notices.fn());
    return describe(*store, notices.messages);
  });
  ASSERT_TRUE(WIFEXITED(child.status)) << child.status;
  // The reason is the file system's own words.
  EXPECT_TRUE(
      child.output.starts_with("access 1\ncoins 400\nnotice Saved progress was damaged and the backup "
                               "could not be put in place ("))
      << child.output;
  EXPECT_TRUE(
      child.output.ends_with("): the backup is shown, but progress will not be saved. The damaged file was "
                             "kept as prefs.db.corrupt-1.\n"))
      << child.output;
  EXPECT_EQ(readBytes(dir.path() / "prefs.db.corrupt-1"), std::string(8192, 'x'));
}

}  // namespace
}  // namespace velmora::engine::store
