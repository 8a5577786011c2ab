// The store under process death and under a full disk: what it acknowledged is what comes back.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/store/store.h"
#include "store_test_support.h"

namespace velmora::engine::store {
namespace {

using testing::corruptFiles;
using testing::NoticeLog;
using testing::TempDir;

class StoreCrashTest : public ::testing::Test {
 protected:
  void SetUp() override { core::setConsoleLogging(false); }
  void TearDown() override { core::setConsoleLogging(true); }
  TempDir dir;
};

// Appends what the fd delivers until `until` has arrived or the writer is gone.
void readInto(int fd, std::string& text, std::string_view until = {}) {
  char buffer[4096];
  while (until.empty() || text.find(until) == std::string::npos) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0) {
      text.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      return;
    }
  }
}

std::string readUntilClosed(int fd) {
  std::string text;
  readInto(fd, text);
  return text;
}

struct Acknowledged {
  int counter = 0;  // 0: none this run
  int note = 0;
  std::vector<std::string> notices;
};

// Only whole lines count: a line cut by the kill was not promised.
Acknowledged parseChildOutput(const std::string& output) {
  Acknowledged acked;
  std::size_t start = 0;
  for (std::size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = output.substr(start, end - start);
    if (line.starts_with("C ")) acked.counter = std::stoi(line.substr(2));
    if (line.starts_with("T ")) acked.note = std::stoi(line.substr(2));
    if (line.starts_with("N ")) acked.notices.push_back(line.substr(2));
  }
  return acked;
}

class KilledWriterTest : public StoreCrashTest, public ::testing::WithParamInterface<bool> {};

// Writes one at a time, and held a frame at a time: either way a kill loses nothing promised.
TEST_P(KilledWriterTest, LosesNothingAcknowledged) {
  const bool frames = GetParam();
  constexpr int kTrials = 50;
  std::mt19937 rng(1234567);
  std::uniform_int_distribution<int> delayMs(5, 60);
  int counterSoFar = 0;
  int noteSoFar = 0;
  int acknowledgedRuns = 0;

  for (int trial = 0; trial < kTrials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::dup2(fds[1], STDOUT_FILENO);
      ::close(fds[0]);
      ::close(fds[1]);
      ::execl(VELMORA_STORE_CRASH_CHILD, VELMORA_STORE_CRASH_CHILD, dir.path().c_str(), frames ? "frames" : nullptr,
              nullptr);
      ::_exit(127);
    }
    ::close(fds[1]);
    // Half the kills count from the start, so some land while the store opens and backs up;
    // the others count from the moment it is open, so that a slow machine still kills writes.
    std::string output;
    if (trial % 2 == 1) readInto(fds[0], output, "R\n");
    // The pipe holds far more than the child writes in 60 ms, so it never blocks the child.
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(rng)));
    ::kill(child, SIGKILL);
    readInto(fds[0], output);
    ::close(fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child ended by itself (status " << status << "): " << output;

    const Acknowledged acked = parseChildOutput(output);
    EXPECT_EQ(acked.notices, std::vector<std::string>{});
    if (acked.counter > 0) {
      ++acknowledgedRuns;
      counterSoFar = acked.counter;
    }
    noteSoFar = std::max(noteSoFar, acked.note);

    NoticeLog notices;
    auto store = Store::open(dir.path(), notices.fn());
    EXPECT_TRUE(notices.messages.empty());
    ASSERT_TRUE(corruptFiles(dir.path()).empty());
    // At most the one write (or frame of three) in flight at the kill may have landed
    // unacknowledged.
    const int counter = store->getInt("Counter");
    EXPECT_GE(counter, counterSoFar);
    EXPECT_LE(counter, counterSoFar + (frames ? 3 : 1));
    counterSoFar = counter;
    if (noteSoFar > 0) {
      const std::string note = store->getText("Note");
      ASSERT_TRUE(note.starts_with("note ")) << note;
      EXPECT_GE(std::stoi(note.substr(5)), noteSoFar);
    }
  }
  EXPECT_GT(acknowledgedRuns, 0) << "no run got to write anything";
}

INSTANTIATE_TEST_SUITE_P(Writes, KilledWriterTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return param.param ? std::string("HeldAFrameAtATime") : std::string("OneAtATime");
                         });

TEST_F(StoreCrashTest, FailedWriteKeepsTheGameAndTheStore) {
  constexpr std::size_t kBlobBytes = 16 * 1024;
  constexpr rlim_t kFileLimitBytes = 256 * 1024;
  auto blob = [](int i) { return std::string(kBlobBytes, static_cast<char>('a' + i % 26)); };
  {
    auto store = Store::open(dir.path());
    ASSERT_TRUE(store->setText("Name", "Ada"));
    ASSERT_TRUE(store->setInt("Level", 7));
  }

  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // No gtest in here: the child only reports what it saw, the parent judges.
    ::close(fds[0]);
    // No SIGXFSZ handling here: the store itself must turn the limit into a refused write.
    const rlimit limit{kFileLimitBytes, kFileLimitBytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    int noticeCount = 0;
    std::string lastNotice;
    auto store = Store::open(dir.path(), [&](const std::string& message) {
      ++noticeCount;
      lastNotice = message;
    });
    int acked = 0;
    while (acked < 1000 && store->setText("Blob" + std::to_string(acked), blob(acked))) ++acked;
    const bool failedKeyAbsent = !store->hasKey("Blob" + std::to_string(acked));
    // A second, bigger failure on a key that has a value: no second notice, old value kept.
    const bool secondFailed = !store->setText("Name", std::string(4 * kBlobBytes, 'z'));
    const std::string name = store->getText("Name");
    std::ostringstream report;
    report << "acked " << acked << "\nfailedKeyAbsent " << failedKeyAbsent << "\nsecondFailed " << secondFailed
           << "\nname " << name << "\nnotices " << noticeCount << "\nnotice " << lastNotice << "\n";
    store.reset();
    report << "closed\n";
    const std::string text = report.str();
    if (::write(fds[1], text.data(), text.size()) < 0) ::_exit(3);
    ::_exit(0);
  }
  ::close(fds[1]);
  const std::string output = readUntilClosed(fds[0]);
  ::close(fds[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;

  std::istringstream report(output);
  std::string label;
  int acked = -1, failedKeyAbsent = 0, secondFailed = 0, noticeCount = 0;
  std::string name, notice;
  report >> label >> acked >> label >> failedKeyAbsent >> label >> secondFailed >> label >> name >> label >>
      noticeCount >> label >> std::ws;
  std::getline(report, notice);
  EXPECT_NE(output.find("closed\n"), std::string::npos) << output;
  ASSERT_GT(acked, 0) << output;
  ASSERT_LT(acked, 1000) << "no write hit the file size limit";
  EXPECT_TRUE(failedKeyAbsent);
  EXPECT_TRUE(secondFailed);
  EXPECT_EQ(name, "Ada");
  EXPECT_EQ(noticeCount, 1);
  EXPECT_EQ(notice, "Progress could not be saved.");

  NoticeLog notices;
  auto store = Store::open(dir.path(), notices.fn());
  EXPECT_TRUE(notices.messages.empty());
  EXPECT_TRUE(corruptFiles(dir.path()).empty());
  EXPECT_EQ(store->getText("Name"), "Ada");
  EXPECT_EQ(store->getInt("Level"), 7);
  for (int i = 0; i < acked; ++i) EXPECT_EQ(store->getText("Blob" + std::to_string(i)), blob(i)) << i;
  EXPECT_FALSE(store->hasKey("Blob" + std::to_string(acked)));
}

}  // namespace
}  // namespace velmora::engine::store
