/*
 * Runs script text through ScriptRunner on a real Session and checks which scripts load, what a
 * failure reports and what the preference store keeps. Table tests go through the fixture's run,
 * which wipes the data folder, loads the text and opens a Session only if loading succeeded. Tests
 * that look inside a session, or open several on one folder, build the Session themselves and
 * mostly drive it with runOn. A second Session on a folder throws while the first is alive, so an
 * earlier one has to be destroyed before the next can open.
 */
#include "app/script.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <sys/resource.h>

#include "engine/core/log.h"

namespace velmora::app {
namespace {

namespace fs = std::filesystem;

class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::core::setConsoleLogging(false);
    // Process id and test name together keep tests running at the same time out of each other's
    // folders.
    dir = fs::temp_directory_path() / ("velmora_script_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    options.dataDir = dir / "data";
    options.assetsDir = VELMORA_ASSETS_DIR;
  }
  void TearDown() override {
    fs::remove_all(dir);
    engine::core::setConsoleLogging(true);
  }

  // Loads and runs a script on a fresh session; returns whether it passed, with its messages.
  bool run(const std::string& source, std::string* errors = nullptr) {
    // Each call starts from an empty store. A table can therefore set TotalPoints in one case and
    // expect "found no value" for it in the next.
    fs::remove_all(options.dataDir);
    ScriptRunner runner;
    std::ostringstream out, err;
    bool ok = runner.load(source, err);
    if (ok) {
      // The session ends with this block, which frees the data folder for the next call.
      Session session(options);
      ok = runner.run(session, out, err);
    }
    // Loading and running write to the same stream, so the caller gets the messages of whichever
    // step failed.
    if (errors) *errors = err.str();
    return ok;
  }

  fs::path dir;
  AppOptions options;
};

TEST_F(ScriptTest, BadLinesAreReportedWithTheirNumbersBeforeAnythingRuns) {
  struct Case {
    const char* line;
    const char* message;
  };
  // Some values have the right shape but are out of range: 30 February is no calendar day, and
  // 99999999999 does not fit a 32-bit integer. 4294967297 is 2^32 + 1, which cut to 32 bits would
  // become 1, a valid build index.
  const Case cases[] = {
      {"jump 3", "unknown command"},
      {"advance", "usage: advance"},
      {"advance -1", "usage: advance"},
      {"advance soon", "usage: advance"},
      {"frames 2.5", "frame count"},
      {"prefs set TotalPoints lots", "the value"},
      {"prefs set TotalPoints 99999999999", "the value"},
      {"prefs wipe", "usage: prefs"},
      {"clock 2026-02-30T10:00:00", "usage: clock"},
      {"network maybe", "usage: network"},
      {"expect pref TotalPoints", "usage: expect pref"},
      {"expect field GameManager 3", "usage: expect field"},
      {"expect weather sunny", "unknown command"},
      {"scene", "usage: scene"},
      {"scene 4294967297", "the build index must be a whole number from 0 to 2147483647"},
      {"scene -1", "the build index"},
      {"key shift", "usage: key"},
      {"platform ios", "usage: platform"},
  };
  for (const Case& c : cases) {
    std::string errors;
    EXPECT_FALSE(run(std::string("frames 1\n# comment\n") + c.line + "\n", &errors)) << c.line;
    EXPECT_NE(errors.find("line 3:"), std::string::npos) << errors;
    EXPECT_NE(errors.find(c.message), std::string::npos) << c.line << " -> " << errors;
  }
}

TEST_F(ScriptTest, FailingExpectationSaysWhatItFound) {
  struct Case {
    const char* script;
    const char* found;
  };
  // The "a b" case differs from its expectation by one space, so runs of spaces must not be
  // collapsed before comparing. The scene case runs no frame first and finds an empty name. The
  // two field cases keep an unknown field on a known type apart from a type with no object.
  const Case cases[] = {
      {"prefs set TotalPoints 5\nexpect pref TotalPoints 6\n", "found 5"},
      {"expect pref TotalPoints 6\n", "found no value"},
      {"prefs text last_day_play a b\nexpect preftext last_day_play a  b\n", "found \"a b\""},
      {"expect scene MainMenu\n", "found \"\""},
      {"frames 3\nexpect active Nowhere\n", "found absent"},
      {"frames 3\nexpect field GameManager.maxTimeBigBonus 100\n", "found 120"},
      {"frames 3\nexpect field GameManager.nothing 1\n", "no such field"},
      {"expect field NoSuchType.x 1\n", "found none"},
      {"frames 3\nexpect log no such line ever\n", "found none"},
      {"scene Elsewhere\n", "found none named"},
      {"press NoButton\n", "found none"},
  };
  for (const Case& c : cases) {
    std::string errors;
    EXPECT_FALSE(run(c.script, &errors)) << c.script;
    EXPECT_NE(errors.find(c.found), std::string::npos) << c.script << " -> " << errors;
  }
}

// The values are checked after the restart and before the clear, so the first checks prove they
// were kept and the later one that clearing removes them. The key presses at the end have no
// expectation after them; they only have to run without an error.
TEST_F(ScriptTest, PassingScriptAndRestartKeepsTheStore) {
  EXPECT_TRUE(
      run("prefs set TotalPoints 750\n"
          "prefs text last_day_play 2026-12-23 10:00\n"
          "frames 3\n"
          "expect scene Splash\n"
          "restart\n"
          "expect pref TotalPoints 750\n"
          "expect preftext last_day_play 2026-12-23 10:00\n"
          "prefs clear\n"
          "expect nopref TotalPoints\n"
          "scene 1\n"
          "expect scene MainMenu\n"
          "expect active GameManager\n"
          "expect log YourCountry : \n"
          "expect log scene loaded: MainMenu\n"
          "platform android\n"
          "key back\n"
          "key a\n"
          "frames 2\n"));
}

// The backup is refreshed at every scene load, so damage found at the next start loses only what
// came after the last load, not the whole run.
TEST_F(ScriptTest, DamageLosesAtMostWhatCameAfterTheLastSceneLoad) {
  fs::remove_all(options.dataDir);
  {
    Session session(options);
    ScriptRunner runner;
    std::ostringstream out, err;
    ASSERT_TRUE(runner.load("prefs set FirstTime 1\nprefs set TotalPoints 400\nprefs set car5 1\nscene 1\n", err))
        << err.str();
    ASSERT_TRUE(runner.run(session, out, err)) << err.str();
    // The backup must be complete before the value changes, so that it holds 400 and the 300
    // written next exists only in the main file.
    session.app().store()->waitForBackup();
    ASSERT_TRUE(session.app().store()->setInt("TotalPoints", 300));
    session.frames(1);
  }
  // Replaces the whole database with 8192 bytes of junk. The first session is closed by now, so
  // nothing writes to the file afterwards.
  std::ofstream(options.dataDir / "prefs.db", std::ios::trunc) << std::string(8192, 'x');
  Session session(options);
  // 400 rather than 300 shows that the value came from the backup made at the scene load.
  EXPECT_EQ(session.app().store()->getInt("TotalPoints"), 400);
  EXPECT_EQ(session.app().store()->getInt("car5"), 1);
  EXPECT_NE(session.device().platform().shownNotices().at(0).find("restored from its newest good backup"),
            std::string::npos);
}

// Runs `script` on `session`, failing the test with its messages if it does not pass.
void runOn(Session& session, const std::string& script) {
  ScriptRunner runner;
  std::ostringstream out, err;
  // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
  ASSERT_TRUE(runner.load(script, err)) << err.str();
  EXPECT_TRUE(runner.run(session, out, err)) << err.str();
}

// A purchase that cannot be saved (the disk fills up, or the store could only be shown read-only)
// is not shown as made: the garage and the coin count show what the store kept, and the player
// is told once.
TEST_F(ScriptTest, FailedPurchaseShowsWhatTheStoreKept) {
  const std::string progress = "prefs set FirstTime 1\nprefs set firsttimepolicy 1\nprefs set TotalPoints 12345\n";
  // The size limit applies to the whole process, so the old one is kept here and put back after
  // each failing save.
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct Case {
    const char* name;
    bool diskFills;  // otherwise prefs.db is a folder and the last backup is shown read-only
    const char* notice;
  };
  const Case cases[] = {
      {"the disk fills up", true, "Progress could not be saved."},
      {"a read-only store", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(options.dataDir);
    if (!c.diskFills) {
      {
        Session first(options);
        runOn(first, progress);
      }
      { Session second(options); }  // its start backs the progress up
      fs::remove(options.dataDir / "prefs.db");
      fs::create_directory(options.dataDir / "prefs.db");
    }
    Session session(options);
    // The read-only case sets no preferences here: its 12345 coins have to come from the backup
    // made by the second session.
    runOn(session, (c.diskFills ? progress : std::string()) +
                       "scene MainMenu\npress MainMenuCarButton\npress ChangeCar2\nexpect active BuyBTN\n"
                       "expect text TotalCoins 12345\n");
    // No file of this process may grow past its first byte: the frame's commit fails.
    const rlimit full{1, saved.rlim_max};
    if (c.diskFills) {
      // Only the soft limit drops to one byte. The hard limit keeps its old value, since a process
      // without privileges could not raise it again. The limit is set after the menu has loaded,
      // so it covers just the purchase and its frame.
      ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
    }
    runOn(session, "press BuyVehicle\nframes 1\n");
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
    // Stepping to the next car and back makes the garage show this car again, so the lock and the
    // coins must be right on a second showing too.
    runOn(session,
          "expect pref TotalPoints 12345\nexpect nopref car2\nexpect text TotalCoins 12345\n"
          "expect inactive buySuccessCoinsPanel\nexpect active imgLockCar2\nexpect inactive PlayBTN\n"
          "expect active BuyBTN\npress NextCar\npress PreviousCar\nexpect text TotalCoins 12345\n"
          "expect active imgLockCar2\n");
    if (c.notice) {
      const auto& notices = session.device().platform().shownNotices();
      // Exactly one notice is expected, although more frames and button presses followed the
      // failed save.
      EXPECT_EQ(std::count(notices.begin(), notices.end(), c.notice), 1);
    }
  }
}

// A calendar claim whose frame cannot be saved: the coin count-up stops at what the store kept.
TEST_F(ScriptTest, FailedClaimCountsUpToNothing) {
  fs::remove_all(options.dataDir);
  Session session(options);
  // The clock stands one day after last_day_play, and the claim button must be active before the
  // test goes on.
  runOn(session,
        "prefs set FirstTime 1\nprefs set firsttimepolicy 1\nprefs set TotalPoints 100\nprefs set count_login 5\n"
        "prefs set login_7_claimed 1\nprefs text last_day_play 2027-06-01T10:00:00\nclock 2027-06-02T10:00:00\n"
        "scene MainMenu\nadvance 3\nexpect active btnActiveClaim\nexpect text TotalCoins 100\n");
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  const rlimit full{1, saved.rlim_max};
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
  runOn(session, "press btnActiveClaim\nframes 1\n");
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
  // Four seconds leave the count-up time to run. Had it aimed at the unsaved reward, the label
  // would have moved away from 100.
  runOn(session, "advance 4\nexpect pref TotalPoints 100\nexpect text TotalCoins 100\n");
}

// One running game per data folder: a second one on it cannot start.
TEST_F(ScriptTest, SecondGameOnTheSameFolderIsRefused) {
  fs::remove_all(options.dataDir);
  Session first(options);
  EXPECT_THROW(Session second(options), engine::store::FolderInUse);
  // The refused start must leave the first game able to run on.
  first.frames(2);
}

// The key contains a quote and a DROP statement. Reading both keys back after a restart shows that
// the text was stored as it stands and the table is still there.
TEST_F(ScriptTest, SqlInKeysIsJustAKey) {
  EXPECT_TRUE(
      run("prefs set x');DROP_TABLE_prefs;-- 3\n"
          "prefs set TotalPoints 1\n"
          "restart\n"
          "expect pref x');DROP_TABLE_prefs;-- 3\n"
          "expect pref TotalPoints 1\n"));
}

}  // namespace
}  // namespace velmora::app
