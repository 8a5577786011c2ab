// The build's store pages from assets/settings/store.json, and what the game uses without them.
#include <fstream>

#include <sys/stat.h>

#include "extras_world.h"

namespace velmora::game::state {
namespace {

namespace fs = std::filesystem;

// Gives the tests a way to put a store.json of their own into the fixture's directory, which the
// loader then reads by path.
class StoreSettingsTest : public extras::testing::ExtrasWorld {
 protected:
  // Creates the directory first, since an ofstream does not make missing parents. The stream is a
  // temporary, so it is flushed and closed at the end of its statement and the returned path can
  // be read at once.
  fs::path writeFile(const std::string& text) {
    fs::create_directories(dir);
    const fs::path file = dir / "store.json";
    std::ofstream(file) << text;
    return file;
  }
};

// The bad-file cases are cut from this text by exact match, so a change to its spelling or spacing
// must be repeated in their search strings.
constexpr const char* kGoodFile = R"({
  "ownPackage": "com.example.own",
  "privacyPolicyUrl": "https://example.com/privacy",
  "moreGamePackage": "com.example.more",
  "promotedFirstPackage": "com.example.first",
  "promotedSecondPackage": "com.example.second"
})";

TEST_F(StoreSettingsTest, AGoodFileGivesItsValues) {
  const StoreSettings s = loadStoreSettings(writeFile(kGoodFile));
  EXPECT_EQ(s.ownPackage, "com.example.own");
  EXPECT_EQ(s.privacyPolicyUrl, "https://example.com/privacy");
  EXPECT_EQ(s.moreGamePackage, "com.example.more");
  EXPECT_EQ(s.promotedFirstPackage, "com.example.first");
  EXPECT_EQ(s.promotedSecondPackage, "com.example.second");
}

// A bad file is logged with its path and the field, and the placeholders are used.
TEST_F(StoreSettingsTest, AMissingOrBadFileFallsBackToThePlaceholders) {
  struct Case {
    const char* what;
    const char* text;  // nullptr: no file at all
    const char* logged;
  };
  const std::string good = kGoodFile;
  // Edits a copy of the good text at the first match. The searched text must occur in it:
  // otherwise find gives npos and replace throws std::out_of_range.
  auto with = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    s.replace(s.find(from), from.size(), to);
    return s;
  };
  // The trailing comma goes too, so the rest is still valid JSON and only the field is missing.
  const std::string missingField = with(R"("moreGamePackage": "com.example.more",)", "");
  // The quotes are part of the match, so the value becomes the bare number 7, not the string "7".
  const std::string wrongType = with(R"("com.example.first")", "7");
  const std::string empty = with(R"("com.example.own")", R"("")");
  const std::string unknown = with(R"("ownPackage")", R"("ownPackge")");
  // The cases keep only pointers into the strings above, so those must stay named locals that
  // outlive the table.
  const Case cases[] = {
      {"no file", nullptr, "could not be read"},
      {"not JSON", "{ \"ownPackage\": ", "parse"},
      {"not an object", "[1, 2]", "/: expected an object"},
      {"a field missing", missingField.c_str(), "/moreGamePackage: missing"},
      {"a number for a package", wrongType.c_str(), "/promotedFirstPackage: expected a non-empty string"},
      {"an empty package", empty.c_str(), "/ownPackage: expected a non-empty string"},
      {"a misspelt key", unknown.c_str(), "/ownPackge: unknown field"},
  };
  const StoreSettings placeholders;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this, a message from an earlier case could satisfy the log checks of this one.
    engine::core::clearLogCapture();
    fs::remove_all(dir / "store.json");
    const fs::path file = c.text ? writeFile(c.text) : dir / "store.json";
    const StoreSettings s = loadStoreSettings(file);
    // One bad field discards the whole file: with only moreGamePackage missing, ownPackage is
    // still valid in the text, yet the placeholder is expected.
    EXPECT_EQ(s.ownPackage, placeholders.ownPackage);
    EXPECT_EQ(s.privacyPolicyUrl, placeholders.privacyPolicyUrl);
    EXPECT_EQ(s.promotedSecondPackage, placeholders.promotedSecondPackage);
    EXPECT_TRUE(logged(file.string())) << "the log names the file";
    EXPECT_TRUE(logged(c.logged)) << "the log says what is wrong: " << c.logged;
  }
}

// A FIFO would hang the start for good and a link to /dev/zero read without end: both are
// refused at once, as level and car files are.
TEST_F(StoreSettingsTest, AFileThatIsNotARegularFileIsRefusedAtOnce) {
  fs::create_directories(dir);
  // mkfifo fails if the name already exists, so nothing may have written store.json in this
  // directory before.
  ASSERT_EQ(::mkfifo((dir / "store.json").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", dir / "zero.json");
  for (const char* name : {"store.json", "zero.json"}) {
    SCOPED_TRACE(name);
    engine::core::clearLogCapture();
    const StoreSettings s = loadStoreSettings(dir / name);
    EXPECT_EQ(s.ownPackage, StoreSettings{}.ownPackage);
    EXPECT_TRUE(logged("not a regular file"));
  }
}

TEST_F(StoreSettingsTest, TheGameUsesTheProvidedSettingsOrThePlaceholders) {
  EXPECT_EQ(storeSettings().ownPackage, "test.own");
  // Providing null withdraws the settings that gave "test.own" above, which leads storeSettings()
  // to the placeholders.
  world->provide<StoreSettings>(nullptr);
  EXPECT_EQ(storeSettings().ownPackage, StoreSettings{}.ownPackage);
  EXPECT_EQ(storePage("com.example.own"), "market://details?id=com.example.own");
}

// The shipped file is well formed, and its privacy page is one the platform will open.
TEST_F(StoreSettingsTest, TheShippedFileLoads) {
  StoreSettings s;
  std::string error;
  std::ifstream in(fs::path(VELMORA_ASSETS_DIR) / "settings" / "store.json");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Parses directly, because loadStoreSettings would cover a broken shipped file with
  // placeholders.
  ASSERT_TRUE(parseStoreSettings(text, s, error)) << error;
  EXPECT_TRUE(platform->openUrl(s.privacyPolicyUrl));
  EXPECT_TRUE(platform->openUrl(storePage(s.ownPackage)));
}

}  // namespace
}  // namespace velmora::game::state
