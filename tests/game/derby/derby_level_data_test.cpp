// The derby arena files: the shipped ones load, and a broken one names the field and the rule.
#include <gtest/gtest.h>

#include <string>

#include "game/level/data/derby_level_data.h"

namespace velmora::game::level {
namespace {

// A small arena with two opponents; each case breaks one thing.
std::string arena(const std::string& opponents, const std::string& coins = "2", const std::string& surface = "0") {
  return R"({"name": "Test", "totalAICars": )" + opponents + R"(, "Aispeed": 50, "respawningTime": 10,
    "enviornmentno": )" + surface + R"(,
    "spawnPoint": [{"position": [0, 1, 0]}, {"position": [10, 1, 0]}, {"position": [-10, 1, 0]}],
    "HealthSpawnPoint": [{"position": [0, 1, 10]}],
    "waypoints": [[[0, 0, 0], [10, 0, 10]], [[0, 0, 0], [-10, 0, 10]]],
    "pieces": [{"type": "road", "position": [0, 0, 0], "size": [30, 1, 30]}],
    "fallZones": [{"position": [0, -8, 0], "size": [200, 6, 200]}],
    "coinFields": [{"spots": [[0, 0, 5], [5, 0, 5]], "coins": )" + coins + "}]}";
}

TEST(DerbyLevelData, ShippedArenasLoadWithTheirOpponentCounts) {
  const std::filesystem::path assets = VELMORA_ASSETS_DIR;
  ASSERT_EQ(derbyLevelCount(assets), 10);
  for (int n = 1; n <= 10; ++n) {
    const auto level = loadDerbyLevel(derbyLevelPath(assets, n));
    ASSERT_TRUE(level) << level.error;
    if (n == 1) EXPECT_EQ(level->totalAICars, 2);
    if (n == 5) {
      // The online derby plays this one with five opponents.
      EXPECT_EQ(level->totalAICars, 5);
      EXPECT_GE(level->spawnPoint.size(), 6u);
      EXPECT_EQ(level->waypoints.size(), 5u);
    }
  }
}

TEST(DerbyLevelData, BrokenArenasNameTheFieldAndTheRule) {
  struct Case {
    std::string text, error;
  };
  for (const Case& c : {Case{arena("2"), ""},
                        Case{arena("3"), "t.json: /totalAICars: expected a whole number from 1 to 2, found 3"},
                        Case{arena("2", "3"), "t.json: /coinFields/0/coins: expected a whole number from 1 to 2, found 3"},
                        Case{arena("2", "2", "1"), "t.json: /enviornmentno: expected a whole number from 0 to 0, found 1"}}) {
    const auto level = parseDerbyLevel(c.text, "t.json");
    EXPECT_EQ(level.error, c.error);
  }
}

}  // namespace
}  // namespace velmora::game::level
