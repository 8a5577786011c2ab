/*
 * Checks how JSON text becomes AdSettings and what happens when it can't. Most cases take the
 * shipped settings file and change one field, so an error can only come from that field;
 * parseAdSettings then returns false and fills in a message. loadAdSettings reads the file itself,
 * and for each bad file here it logs the reason and returns settings under which no network fills.
 */
#include "engine/ads/ad_settings.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include "engine/core/log.h"

namespace velmora::engine::ads {
namespace {

namespace fs = std::filesystem;

// A file that can't be opened gives an empty string, so the tests then fail in the parser and not
// here.
std::string shippedText() {
  std::ifstream in(fs::path(VELMORA_ASSETS_DIR) / "settings" / "ads.json");
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(AdSettingsTest, ShippedFileReadsWithPlaceholderIds) {
  AdSettings s;
  std::string error;
  ASSERT_TRUE(parseAdSettings(shippedText(), s, error)) << error;
  EXPECT_EQ(s.ids.firstInterstitialPlacement, "ARDENT_INTERSTITIAL_PLACEMENT_ID");
  EXPECT_EQ(s.ids.thirdGameId, "COBALT_GAME_ID");
  EXPECT_EQ(s.first.interstitial.fill.mode, FillSetting::Mode::Always);
  EXPECT_EQ(s.third.rewardedEnd, VideoEnd::Finish);
}

TEST(AdSettingsTest, FillAndEndValues) {
  struct Case {
    const char* fill;
    const char* end;
    FillSetting::Mode mode;
    double chance;
    VideoEnd videoEnd;
  };
  // fill and end are JSON texts, hence the inner quotes. A number such as 0.25 selects Chance and
  // becomes the chance. The named modes leave the chance at 1.0, even Never, so the mode has to be
  // looked at before the chance.
  const Case cases[] = {{"\"never\"", "\"skip\"", FillSetting::Mode::Never, 1.0, VideoEnd::Skip},
                        {"0.25", "\"fail\"", FillSetting::Mode::Chance, 0.25, VideoEnd::Fail},
                        {"\"always\"", "\"finish\"", FillSetting::Mode::Always, 1.0, VideoEnd::Finish}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fill);
    auto doc = nlohmann::json::parse(shippedText());
    doc["networks"]["second"]["rewarded"]["fill"] = nlohmann::json::parse(c.fill);
    doc["networks"]["second"]["rewardedEnd"] = nlohmann::json::parse(c.end);
    AdSettings s;
    std::string error;
    ASSERT_TRUE(parseAdSettings(doc.dump(), s, error)) << error;
    EXPECT_EQ(s.second.rewarded.fill.mode, c.mode);
    EXPECT_DOUBLE_EQ(s.second.rewarded.fill.chance, c.chance);
    EXPECT_EQ(s.second.rewardedEnd, c.videoEnd);
  }
}

// A bad file names the field by its JSON path.
TEST(AdSettingsTest, BadShapesNameTheField) {
  struct Case {
    const char* pointer;
    const char* value;  // JSON text, or nullptr to remove the field
    const char* expected;
  };
  const Case cases[] = {
      {"/ids/secondAppId", "42", "/ids/secondAppId: expected a string"},
      {"/ids/thirdGameId", nullptr, "/ids/thirdGameId: missing"},
      {"/networks/first/interstitial/fill", "\"sometimes\"", "/networks/first/interstitial/fill: expected"},
      {"/networks/third/rewarded/fill", "1.5", "/networks/third/rewarded/fill: expected"},
      {"/networks/second/interstitial/loadLatencySeconds", "-1", "/networks/second/interstitial/loadLatencySeconds"},
      {"/networks/first/rewardedEnd", "\"later\"", "/networks/first/rewardedEnd: expected"},
      {"/networks/third", "[]", "/networks/third: expected an object"},
      {"/rewardedVideoSeconds", "\"5\"", "/rewardedVideoSeconds: expected a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pointer);
    auto doc = nlohmann::json::parse(shippedText());
    const nlohmann::json::json_pointer ptr(c.pointer);
    if (c.value) {
      doc[ptr] = nlohmann::json::parse(c.value);
    } else {
      // A removal goes through the parent object: /ids/thirdGameId is split into /ids and the key
      // thirdGameId.
      doc[ptr.parent_pointer()].erase(ptr.back());
    }
    AdSettings s;
    std::string error;
    EXPECT_FALSE(parseAdSettings(doc.dump(), s, error));
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
  AdSettings s;
  std::string error;
  EXPECT_FALSE(parseAdSettings("{\"ids\": ", s, error));
  EXPECT_NE(error.find("parse error"), std::string::npos) << error;
  // A second "rewardedVideoSeconds" would silently win over the first.
  const std::string text = nlohmann::json::parse(shippedText()).dump();
  // Built as text because a parsed json object can't hold a key twice. The dump ends in the
  // closing brace, which is cut off so that the second key lands inside the same top-level object.
  EXPECT_FALSE(parseAdSettings(text.substr(0, text.size() - 1) + ",\"rewardedVideoSeconds\":0}", s, error));
  EXPECT_EQ(error, "/rewardedVideoSeconds: the key appears twice in its object");
}

TEST(AdSettingsTest, BadOrMissingFileIsReportedAndGivesNoAds) {
  core::setConsoleLogging(false);
  const fs::path dir = fs::temp_directory_path() / ("velmora_ads_settings_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "ads.json") << "{\"ids\": {}}";
  // A link to /dev/zero would read 2 GB before failing; a FIFO would hang the start.
  fs::remove(dir / "zero.json");
  fs::create_symlink("/dev/zero", dir / "zero.json");
  // mkfifo fails on an existing path, so a leftover from a run with the same process id is removed
  // first.
  fs::remove(dir / "fifo.json");
  ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0600), 0);
  for (const fs::path& file : {dir / "ads.json", dir / "zero.json", dir / "fifo.json", dir / "absent.json"}) {
    SCOPED_TRACE(file.string());
    // Cleared for each file so that the last captured line belongs to this load.
    core::clearLogCapture();
    const AdSettings s = loadAdSettings(file);
    // Stops the test here if nothing was logged, since back() on an empty list is undefined.
    ASSERT_FALSE(core::capturedLogLines().empty());
    const std::string& line = core::capturedLogLines().back();
    EXPECT_NE(line.find(file.string()), std::string::npos) << line;
    for (NetworkId id : {NetworkId::First, NetworkId::Second, NetworkId::Third}) {
      EXPECT_EQ(networkSettings(s, id).interstitial.fill.mode, FillSetting::Mode::Never);
      EXPECT_EQ(networkSettings(s, id).rewarded.fill.mode, FillSetting::Mode::Never);
    }
  }
  // The loop ends with absent.json, so the last line is still its message.
  EXPECT_NE(core::capturedLogLines().back().find("could not be read"), std::string::npos);
  core::clearLogCapture();
  // Loaded again for its own message: the file is valid JSON, but its ids object is empty, and the
  // error names the first field it lacks.
  loadAdSettings(dir / "ads.json");
  EXPECT_NE(core::capturedLogLines().back().find("/ids/firstInterstitialPlacement: missing"), std::string::npos);
  fs::remove_all(dir);
  core::setConsoleLogging(true);
}

}  // namespace
}  // namespace velmora::engine::ads
