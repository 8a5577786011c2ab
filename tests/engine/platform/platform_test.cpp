/*
 * Tests the Platform object, which answers the game's questions about its surroundings: links,
 * notices, memory, language, network and clock. Each answer comes from the real system until an
 * override replaces it, set either by a method or by name and text through applyPlatformOverride.
 * The fixture drives the platform from a frame counter instead of real time, and most refusals and
 * notices are checked through the captured log. Helpers swap environment variables and make
 * temporary folders, undoing both when a test ends.
 */
#include "engine/platform/platform.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <tuple>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/platform/language.h"
#include "engine/platform/url.h"

namespace velmora::engine::platform {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one test and puts the old value back afterwards.
class ScopedEnv {
 public:
  // Only the pointer to the name is kept, so the name must outlive the guard; the string literals
  // used here do.
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    // This has to come before setenv, and it copies the text because the pointer from getenv may
    // not survive the change.
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    // A variable that was unset is removed again, not left behind as an empty one, since programs
    // may tell the two apart.
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  // A copy would put the old value back a second time, perhaps after someone else had changed the
  // variable.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A fresh folder under the system temp dir, removed afterwards.
class TempDir {
 public:
  TempDir() {
    // mkdtemp writes the folder's real name over the six X characters, so it needs a buffer of our
    // own that it may change, not a literal or a temporary.
    std::string pattern = (fs::temp_directory_path() / "velmora-platform-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() {
    // The overload taking an error code does not throw for file system errors; an exception
    // leaving a destructor would end the whole test program.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Compares whole lines, so a message with anything added before or after it does not count.
bool logged(const std::string& line) {
  const auto& lines = core::capturedLogLines();
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::setConsoleLogging(false);
    // Captured lines are not held by the fixture, so without this a line from an earlier test
    // could satisfy a check in a later one.
    core::clearLogCapture();
  }
  void TearDown() override { core::setConsoleLogging(true); }

  // The clock below reads this through the captured this pointer, at 50 frames to the second. It
  // is declared before platform_ so that it is already 0 if the clock is read during construction.
  long frames_ = 0;
  Platform platform_{[this] { return static_cast<double>(frames_) / 50.0; }};
};

TEST_F(PlatformTest, OpensOnlySafeHttpsAndMarketLinks) {
  const struct {
    std::string url;
    bool opens;
  } cases[] = {
      {"https://velmora.example/privacy", true},
      {"https://example.com/a?b=c&d=%20e#f", true},
      {"market://details?id=com.example.velmora", true},
      {"https://" + std::string(kMaxUrlLength - 8, 'a'), true},
      {"https://" + std::string(kMaxUrlLength - 7, 'a'), false},  // one byte too long
      {"http://example.com", false},
      {"HTTPS://example.com", false},
      {"https://", false},
      {"market://", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"https://x y", false},
      {"https://x\n", false},
      {"https://x\tz", false},
      {std::string("https://x\0y", 11), false},
      {"https://x\x7f", false},
      {"https://caf\xc3\xa9.example", false},
      {" https://example.com", false},
      {"-https://example.com", false},
      {"", false},
  };
  std::vector<std::string> accepted;
  for (const auto& c : cases) {
    // Cleared for each case, so that a line logged for an earlier address cannot pass for this
    // one's.
    core::clearLogCapture();
    EXPECT_EQ(platform_.openUrl(c.url), c.opens) << printableUrl(c.url);
    if (c.opens) {
      accepted.push_back(c.url);
      EXPECT_TRUE(logged("open url: " + c.url));
    } else {
      // A refused address may hold control bytes, so it is logged in escaped form; an accepted one
      // is logged as it stands.
      EXPECT_TRUE(logged("refused to open url: " + printableUrl(c.url))) << printableUrl(c.url);
    }
  }
  // Refused addresses must leave no trace in this list, and accepted ones keep their order.
  EXPECT_EQ(platform_.openedUrls(), accepted);
}

TEST(PrintableUrl, EscapesBytesThatCouldForgeALogLine) {
  // The newline becomes the four characters \x0a, so what follows stays on the same log line and
  // cannot look like an entry of its own.
  EXPECT_EQ(printableUrl("https://x\n[info] fake"), "https://x\\x0a[info] fake");
  EXPECT_EQ(printableUrl(std::string("a\0b\x1b\xff", 5)), "a\\x00b\\x1b\\xff");
  EXPECT_EQ(printableUrl("https://ok/~x"), "https://ok/~x");
}

TEST_F(PlatformTest, TheDesktopOpensStorePagesOnTheWeb) {
  // SDL's opener runs xdg-open on Linux; with no PATH nothing starts, but the address handed
  // over is kept. The game's own record keeps the address it asked for.
  TempDir emptyDir;
  // Declared after the folder, so PATH is restored before the folder is removed.
  ScopedEnv path("PATH", emptyDir.path().string());
  platform_.setLaunchUrlsExternally(true);
  platform_.openUrl("market://details?id=com.velmora.stunts");
  platform_.openUrl("https://velmora.example/privacy");
  // From here on a store address is handed over unchanged, which is why the same market link
  // appears in two forms in the list below.
  platform_.setAndroid(true);
  platform_.openUrl("market://details?id=com.velmora.stunts");
  EXPECT_EQ(platform_.launchedUrls(),
            (std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.velmora.stunts",
                                      "https://velmora.example/privacy", "market://details?id=com.velmora.stunts"}));
  EXPECT_EQ(platform_.openedUrls().front(), "market://details?id=com.velmora.stunts");
}

TEST(DesktopAddress, StorePagesBecomeWebPages) {
  // The store's search page sits directly under /store, while details and dev sit under
  // /store/apps, so swapping one fixed prefix for another would not cover all three.
  const std::pair<const char*, const char*> cases[] = {
      {"market://details?id=com.velmora.stunts", "https://play.google.com/store/apps/details?id=com.velmora.stunts"},
      {"market://dev?id=123", "https://play.google.com/store/apps/dev?id=123"},
      {"market://search?q=pub:Velmora", "https://play.google.com/store/search?q=pub:Velmora"},
      {"https://velmora.example/privacy", "https://velmora.example/privacy"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(desktopAddress(in), out) << in;
}

TEST_F(PlatformTest, NoticeShowsForTwoSecondsOfRealTime) {
  EXPECT_EQ(platform_.currentNotice(), "");
  platform_.showNotice("Saved");
  EXPECT_TRUE(logged("notice: Saved"));
  EXPECT_EQ(platform_.currentNotice(), "Saved");
  frames_ += 99;  // 1.98 s
  EXPECT_EQ(platform_.currentNotice(), "Saved");
  frames_ += 1;  // 2.00 s
  // At exactly 100 frames the notice is already gone, so the end of the two seconds is not
  // included.
  EXPECT_EQ(platform_.currentNotice(), "");

  platform_.showNotice("Gift received");
  frames_ += 60;
  platform_.showNotice("No connection");  // a new notice restarts the time
  // 120 frames have now passed since "Gift received" but only 60, or 1.2 s, since "No connection".
  // Had the time not restarted, nothing would show here; 40 frames more bring the second notice to
  // its own 2.00 s.
  frames_ += 60;
  EXPECT_EQ(platform_.currentNotice(), "No connection");
  frames_ += 40;
  EXPECT_EQ(platform_.currentNotice(), "");
  EXPECT_EQ(platform_.shownNotices(), (std::vector<std::string>{"Saved", "Gift received", "No connection"}));
}

TEST_F(PlatformTest, RealFactsAreSaneAndOverridesWin) {
  EXPECT_GT(platform_.systemMemoryMB(), 0);
  EXPECT_GE(platform_.systemLanguage(), 0);
  EXPECT_LT(platform_.systemLanguage(), kLanguageCount);
  EXPECT_FALSE(platform_.isAndroid());

  platform_.setSystemMemoryMB(512);
  EXPECT_EQ(platform_.systemMemoryMB(), 512);
  platform_.setSystemLanguage(28);
  EXPECT_EQ(platform_.systemLanguage(), 28);
  platform_.setSystemLanguage(77);  // unknown numbers are the game's business
  EXPECT_EQ(platform_.systemLanguage(), 77);
  platform_.setSystemLanguage(-3);
  EXPECT_EQ(platform_.systemLanguage(), -3);

  platform_.setNetworkReachable(false);
  EXPECT_EQ(platform_.networkReachability(), NetworkReachability::NotReachable);
  platform_.setNetworkReachable(true);
  EXPECT_EQ(platform_.networkReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
  platform_.clearNetworkOverride();
  // What the live check finds depends on the host, so the one result it must not give is all that
  // can be tested.
  EXPECT_NE(platform_.networkReachability(), NetworkReachability::ReachableViaCarrierDataNetwork)
      << "the live check never claims a carrier network";

  platform_.setAndroid(true);
  EXPECT_TRUE(platform_.isAndroid());
}

TEST_F(PlatformTest, AppliesOverridesFromText) {
  const struct {
    const char* name;
    const char* value;
    bool ok;
  } cases[] = {
      {"memory-mb", "768", true},
      {"memory-mb", "0", false},
      {"memory-mb", "1e3", false},
      {"memory-mb", "", false},
      {"language", "14", true},
      {"language", "99", true},
      {"language", "pt_BR", true},
      {"language", "", false},
      {"clock", "2025-03-01T10:00:00", true},
      {"clock", "2025-02-30T10:00:00", false},
      {"clock", "system", true},
      {"network", "off", true},
      {"network", "maybe", false},
      {"network", "auto", true},
      {"android", "on", true},
      {"android", "yes", false},
      {"colour", "red", false},
  };
  // All cases act on the same platform, so only the return value is checked here; a later override
  // replaces an earlier one.
  for (const auto& c : cases) {
    EXPECT_EQ(applyPlatformOverride(platform_, c.name, c.value), c.ok) << c.name << '=' << c.value;
  }
  EXPECT_TRUE(logged("bad platform override: colour=red"));

  // Effects of the accepted ones, applied one by one.
  Platform p([] { return 0.0; });
  ASSERT_TRUE(applyPlatformOverride(p, "memory-mb", "768"));
  EXPECT_EQ(p.systemMemoryMB(), 768);
  // The value may be a locale or a number. "pt_BR" is looked up and gives 28, while "99" is taken
  // as it is, although no language has that number.
  ASSERT_TRUE(applyPlatformOverride(p, "language", "pt_BR"));
  EXPECT_EQ(p.systemLanguage(), 28);
  ASSERT_TRUE(applyPlatformOverride(p, "language", "99"));
  EXPECT_EQ(p.systemLanguage(), 99);
  ASSERT_TRUE(applyPlatformOverride(p, "clock", "2025-03-01T10:00:00"));
  EXPECT_EQ(formatDateTime(p.utcNow()), "2025-03-01T10:00:00");
  ASSERT_TRUE(applyPlatformOverride(p, "clock", "system"));
  EXPECT_FALSE(p.isClockSet());
  ASSERT_TRUE(applyPlatformOverride(p, "network", "off"));
  EXPECT_EQ(p.networkReachability(), NetworkReachability::NotReachable);
  ASSERT_TRUE(applyPlatformOverride(p, "android", "on"));
  EXPECT_TRUE(p.isAndroid());
}

TEST(DefaultDataDir, LivesUnderXdgDataHome) {
  TempDir dataHome;
  // Set after dataHome is made and undone before it is removed, since locals are destroyed in
  // reverse order.
  ScopedEnv xdg("XDG_DATA_HOME", dataHome.path().string());
  const fs::path dir = Platform::defaultDataDir();
  EXPECT_EQ(dir.filename(), "velmora");
  // Walks both paths one component at a time. Reaching the end of the first means that all of it
  // is a prefix of dir; comparing plain text would also accept /tmp/ab as being inside /tmp/a.
  const auto [end, unused] = std::mismatch(dataHome.path().begin(), dataHome.path().end(), dir.begin());
  EXPECT_EQ(end, dataHome.path().end()) << dir << " is not inside " << dataHome.path();
}

}  // namespace
}  // namespace velmora::engine::platform
