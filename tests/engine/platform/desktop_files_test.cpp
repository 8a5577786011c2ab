// The desktop's side of the platform: where assets are looked for, the one file layer every
// shipped file is read through, the player's folders with HOME unset, and app events.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/asset_file.h"
#include "engine/platform/app_lifecycle.h"
#include "engine/platform/assets_folder.h"
#include "engine/platform/user_folders.h"

namespace {

namespace fs = std::filesystem;
namespace platform = velmora::engine::platform;
namespace core = velmora::engine::core;

// The path is built from the running test's name, so a ScratchDir can only be made inside a test.
// Two of them in one test would share a folder, and the first to go would delete it for both.
struct ScratchDir {
  fs::path path = fs::temp_directory_path() /
                  ("velmora-desktop-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  ScratchDir() { fs::create_directories(path); }
  ~ScratchDir() { fs::remove_all(path); }
};

TEST(AssetSearch, CandidatesInOrder) {
  platform::AssetSearch s;
  s.environment = "/env/assets";
  s.executableDir = "/opt/velmora/bin/";
  // Of these colon-separated entries only /a and /b survive: the relative one and the empty one
  // between the two colons are dropped, and the slash after /b does not end up doubled.
  s.xdgDataDirs = "/a:relative/ignored::/b/";
  // Paths compare element by element without touching the disk, so the candidate beside the
  // executable must still contain its "..". The order is the environment's folder first, then the
  // executable's, then the XDG folders as listed.
  const std::vector<fs::path> want{"/env/assets", "/opt/velmora/bin/../share/velmora/assets", "/a/velmora/assets",
                                   "/b/velmora/assets"};
  EXPECT_EQ(platform::assetCandidates(s), want);

  // Unset or empty XDG_DATA_DIRS means the base-directory default.
  platform::AssetSearch bare;
  // With no environment folder and no executable folder set, neither adds a candidate, so just the
  // two defaults remain.
  const std::vector<fs::path> standard{"/usr/local/share/velmora/assets", "/usr/share/velmora/assets"};
  EXPECT_EQ(platform::assetCandidates(bare), standard);

  // A folder given on the command line is the only one looked at.
  s.given = "/given";
  // The search still holds the environment, executable and XDG values from above, which shows that
  // a given folder replaces them and is not merely put first.
  EXPECT_EQ(platform::assetCandidates(s), std::vector<fs::path>{"/given"});
}

TEST(AssetSearch, TheFirstFolderWithLevelsWins) {
  ScratchDir dir;
  fs::create_directories(dir.path / "prefix" / "bin");
  fs::create_directories(dir.path / "prefix" / "share" / "velmora" / "assets" / "levels");
  fs::create_directories(dir.path / "xdg" / "velmora" / "assets" / "levels");
  fs::create_directories(dir.path / "empty" / "velmora" / "assets");  // no levels: not the game's

  platform::AssetSearch s;
  s.executableDir = dir.path / "prefix" / "bin";
  s.xdgDataDirs = (dir.path / "empty").string() + ":" + (dir.path / "xdg").string();
  // The prefix and xdg folders both have levels, so order alone decides. The candidate is formed
  // as bin/../share, yet the expected path has no "..", so the folder must come back normalised
  // for this textual comparison to hold.
  EXPECT_EQ(platform::findAssetsFolder(s), dir.path / "prefix" / "share" / "velmora" / "assets");

  // This folder is never created, so the search moves on to the XDG list, where it must also pass
  // over "empty", which comes first but has no levels.
  s.executableDir = dir.path / "elsewhere";
  EXPECT_EQ(platform::findAssetsFolder(s), dir.path / "xdg" / "velmora" / "assets");

  s.xdgDataDirs = (dir.path / "empty").string();
  EXPECT_EQ(platform::findAssetsFolder(s), std::nullopt);

  // A given folder is taken as it is, but it must be a folder.
  s.given = dir.path / "empty";
  // This folder has no levels either, but that test is applied to searched folders and not to a
  // given one.
  EXPECT_EQ(platform::findAssetsFolder(s), dir.path / "empty");
  s.given = dir.path / "missing";
  EXPECT_EQ(platform::findAssetsFolder(s), std::nullopt);
}

TEST(AssetFile, ReadsFilesAndRefusesWhatIsNone) {
  // The kinds of file tests/engine/core/file_read_test.cpp refuses are refused here too; these
  // are the layer's other edges: bytes kept as they are, empty files, a folder and no name.
  ScratchDir dir;
  // The length is spelled out because the text holds a zero byte: 5 for "level", 1 for the zero, 4
  // for "data" and 1 for 0xff make 11. Without it the string would stop after "level".
  const std::string bytes("level\0data\xff", 11);
  std::ofstream(dir.path / "a.bin", std::ios::binary) << bytes;
  // Opening the stream is enough to create the file, and the temporary closes it again at the end
  // of the statement.
  std::ofstream(dir.path / "empty.txt", std::ios::binary);
  EXPECT_EQ(core::readAssetFile(dir.path / "a.bin"), bytes);
  // An empty file must give a string of no bytes, which differs from the nullopt that stands for a
  // failed read.
  EXPECT_EQ(core::readAssetFile(dir.path / "empty.txt"), std::string());
  EXPECT_TRUE(core::assetFileExists(dir.path / "a.bin"));
  EXPECT_TRUE(core::assetFileExists(dir.path / "empty.txt"));

  struct Case {
    fs::path file;
    std::uintmax_t maxBytes;
    const char* reason;
  };
  // The last case is a readable file refused for its size alone: a.bin has 11 bytes and the limit
  // is 4.
  for (const Case& c : {Case{dir.path / "missing.json", core::kMaxAssetFileBytes, "cannot read the file"},
                        Case{dir.path, core::kMaxAssetFileBytes, "not a regular file"},
                        Case{"", core::kMaxAssetFileBytes, "cannot read the file"},
                        Case{dir.path / "a.bin", 4, "expected a file of at most 4 bytes"}}) {
    std::string error;
    EXPECT_EQ(core::readAssetFile(c.file, c.maxBytes, error), std::nullopt) << c.file;
    // Searching backwards from position 0 can match only at the start, so this is a prefix check
    // and leaves room for more detail after the reason.
    EXPECT_EQ(error.rfind(c.reason, 0), 0u) << c.file << ": " << error;
  }
  EXPECT_FALSE(core::assetFileExists(dir.path));
  EXPECT_FALSE(core::assetFileExists(dir.path / "missing.json"));
}

TEST(AssetFile, TheShippedFontIsThere) {
  const auto font = core::readAssetFile(fs::path(VELMORA_ASSETS_DIR) / "fonts" / "DejaVuSans.ttf");
  ASSERT_TRUE(font);
  // A lower bound rejects a stub or a badly truncated font while still letting the font be
  // replaced by another of similar size.
  EXPECT_GT(font->size(), 100000u);
  EXPECT_TRUE(core::assetFileExists(fs::path(VELMORA_ASSETS_DIR) / "fonts" / "LICENSE"));
}

// Restores one environment variable at the end of a test.
struct EnvGuard {
  std::string name;
  // Empty when the variable was not set at all, which is kept apart from being set to an empty
  // string.
  std::optional<std::string> was;
  explicit EnvGuard(std::string n) : name(std::move(n)) {
    // The value is copied at once, since the pointer from getenv may no longer be valid after a
    // later setenv or unsetenv.
    if (const char* v = std::getenv(name.c_str())) was = v;
  }
  ~EnvGuard() {
    if (was)
      ::setenv(name.c_str(), was->c_str(), 1);
    else
      ::unsetenv(name.c_str());
  }
};

TEST(UserFolders, HomeUnsetComesFromThePasswordDatabase) {
  // Both guards must exist before the first unsetenv so that they record the real values. Their
  // destructors put these back even when an ASSERT leaves the test early.
  EnvGuard home("HOME"), state("XDG_STATE_HOME");
  ::unsetenv("XDG_STATE_HOME");
  ::unsetenv("HOME");
  const fs::path h = platform::homeFolder();
  ASSERT_FALSE(h.empty());
  EXPECT_TRUE(h.is_absolute());
  EXPECT_EQ(platform::stateFolder(), h / ".local" / "state" / "velmora");
  // A relative HOME is no home either: never the current folder.
  ::setenv("HOME", "relative", 1);
  // The relative value gives the same folder as no value did, so both take the password database
  // path.
  EXPECT_EQ(platform::homeFolder(), h);
  ::setenv("HOME", "/home/player", 1);
  EXPECT_EQ(platform::homeFolder(), fs::path("/home/player"));
  ::setenv("XDG_STATE_HOME", "/state", 1);
  // XDG_STATE_HOME stands in for the whole of ~/.local/state, so only the game's own folder name
  // is added, and HOME no longer matters.
  EXPECT_EQ(platform::stateFolder(), fs::path("/state/velmora"));
}

TEST(AppLifecycle, HiddenWhileAnyReasonHolds) {
  platform::AppLifecycle app;
  std::vector<platform::AppEvent> heard;
  // The listener holds heard by reference, so it must not be called once that vector is gone; the
  // id is what removes it again.
  const int id = app.listen([&](platform::AppEvent e) { heard.push_back(e); });
  EXPECT_FALSE(app.hidden());
  // Focus and minimising are separate reasons to be hidden, each ended only by its own opposite
  // event. That is why FocusGained below does not show the app while it is still minimised.
  app.deliver(platform::AppEvent::FocusLost);
  app.deliver(platform::AppEvent::Minimised);
  EXPECT_TRUE(app.hidden());
  app.deliver(platform::AppEvent::FocusGained);
  EXPECT_TRUE(app.hidden()) << "still minimised";
  app.deliver(platform::AppEvent::Restored);
  EXPECT_FALSE(app.hidden());
  app.deliver(platform::AppEvent::WillEnterBackground);
  EXPECT_TRUE(app.hidden());
  EXPECT_TRUE(app.inBackground());
  app.deliver(platform::AppEvent::DidEnterForeground);
  EXPECT_FALSE(app.hidden());
  // Six events were delivered so far, and each reached the listener once, including those that did
  // not change hidden(). After unlisten the count must stay at 6.
  EXPECT_EQ(heard.size(), 6u);
  app.unlisten(id);
  app.deliver(platform::AppEvent::LowMemory);
  EXPECT_EQ(heard.size(), 6u);
  // Each name is turned into an event and back, so the two directions have to agree.
  for (const char* name :
       {"focus-lost", "focus-gained", "minimised", "restored", "background", "foreground", "low-memory", "terminating"})
    EXPECT_EQ(platform::appEventName(*platform::appEventNamed(name)), name);
  EXPECT_EQ(platform::appEventNamed("sleep"), std::nullopt);
}

}  // namespace
