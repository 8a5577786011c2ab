// The derby arena files: the shipped ones load, and a broken one names the field and the rule.
#include "game/level/data/derby_level_data.h"

#include <string>

#include <gtest/gtest.h>

#include "game/level/data/derby_review.h"

namespace velmora::game::level {
namespace {

// A small arena with two opponents; each case breaks one thing.
std::string arena(const std::string& opponents, const std::string& coins = "2", const std::string& surface = "0",
                  const std::string& health = "[0, 1, 10]", const std::string& ammo = "[]") {
  return R"({"name": "Test", "totalAICars": )" + opponents + R"(, "Aispeed": 50, "respawningTime": 10,
    "enviornmentno": )" +
         surface + R"(,
    "spawnPoint": [{"position": [0, 1, 0]}, {"position": [10, 1, 0]}, {"position": [-10, 1, 0]}],
    "HealthSpawnPoint": [{"position": )" +
         health + R"(}], "rocketAmmo": )" + ammo + R"(,
    "waypoints": [[[0, 0, 0], [10, 0, 10]], [[0, 0, 0], [-10, 0, 10]]],
    "pieces": [{"type": "road", "position": [0, 0, 0], "size": [30, 1, 30]}],
    "fallZones": [{"position": [0, -8, 0], "size": [200, 6, 200]}],
    "coinFields": [{"spots": [[0, 0, -10], [5, 0, -10]], "coins": )" +
         coins + "}]}";
}

TEST(DerbyLevelData, ShippedArenasLoadWithTheirOpponentCounts) {
  const std::filesystem::path assets = VELMORA_ASSETS_DIR;
  ASSERT_EQ(derbyLevelCount(assets), 10);
  for (int n = 1; n <= 10; ++n) {
    const auto level = loadDerbyLevel(derbyLevelPath(assets, n));
    ASSERT_TRUE(level) << level.error;
    EXPECT_TRUE(reviewDerbyLevel(*level).empty()) << n << ": " << reviewDerbyLevel(*level).front().path;
    // `velmora --make-medals` wrote every arena's medals, bronze the arena's time limit.
    EXPECT_TRUE(level->medals.known()) << n;
    EXPECT_EQ(level->medals.bronzeCentis, static_cast<int>(level->LevelTimer * 100.0f)) << n;
    if (n == 1) {
      EXPECT_EQ(level->totalAICars, 2);
    }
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
  for (const Case& c :
       {Case{arena("2"), ""}, Case{arena("3"), "t.json: /totalAICars: expected a whole number from 1 to 2, found 3"},
        Case{arena("2", "3"), "t.json: /coinFields/0/coins: expected a whole number from 1 to 2, found 3"},
        Case{arena("2", "2", "1"), "t.json: /enviornmentno: expected a whole number from 0 to 0, found 1"}}) {
    const auto level = parseDerbyLevel(c.text, "t.json");
    EXPECT_EQ(level.error, c.error);
  }
}

// The medals are optional (an arena file from before them loads without), and each is no faster
// than the one above it.
TEST(DerbyLevelData, MedalsAreOptionalAndInOrder) {
  auto withMedals = [](const std::string& medals) {
    std::string text = arena("2");
    text.insert(1, R"("medals": )" + medals + ", ");
    return text;
  };
  struct Case {
    std::string text;
    state::MedalTimes medals;
    std::string error;
  };
  for (const Case& c : {Case{arena("2"), {}, ""},
                        Case{withMedals(R"({"gold": 15.2, "silver": 82.6, "bronze": 150})"), {1520, 8260, 15000}, ""},
                        Case{withMedals(R"({"gold": 15.2, "silver": 15.2, "bronze": 15.2})"), {1520, 1520, 1520}, ""},
                        Case{withMedals(R"({"gold": 30, "silver": 20, "bronze": 150})"),
                             {},
                             "t.json: /medals/silver: expected no faster than the medal above it (30 s)"},
                        Case{withMedals(R"({"gold": 15, "silver": 20})"), {}, "t.json: /medals/bronze: missing"}}) {
    SCOPED_TRACE(c.text.substr(0, 80));
    const auto level = parseDerbyLevel(c.text, "t.json");
    EXPECT_EQ(level.error, c.error);
    if (!level) continue;
    EXPECT_EQ(level->medals.goldCentis, c.medals.goldCentis);
    EXPECT_EQ(level->medals.silverCentis, c.medals.silverCentis);
    EXPECT_EQ(level->medals.bronzeCentis, c.medals.bronzeCentis);
  }
}

// Our files write the clear names; a file with the older names loads to the same record, and a
// file with both names of one field is refused.
TEST(DerbyLevelData, TheOlderFieldNamesStillLoad) {
  auto withNames = [](const std::string& speed, const std::string& radius, const std::string& piece) {
    return R"({"name": "Test", "totalAICars": 1, ")" + speed + R"(": 50, ")" + radius + R"(": 7, "respawningTime": 10,
      ")" + piece +
           R"(": 1,
      "spawnPoint": [{"position": [0, 1, 0]}, {"position": [10, 1, 0]}],
      "HealthSpawnPoint": [{"position": [0, 1, 10]}],
      "waypoints": [[[0, 0, 0], [10, 0, 10]]],
      "pieces": [{"type": "road", "position": [0, 0, 0], "size": [30, 1, 30]},
                 {"type": "road", "position": [40, 0, 0], "size": [30, 1, 30]}],
      "fallZones": [{"position": [0, -8, 0], "size": [200, 6, 200]}]})";
  };
  struct Case {
    const char* what;
    std::string text;
  };
  for (const Case& c : {Case{"clear names", withNames("maxSpeedKmh", "passRadiusMetres", "arenaMaterialPiece")},
                        Case{"the older names", withNames("Aispeed", "nextwaypoinypassRadius", "enviornmentno")},
                        Case{"mixed", withNames("Aispeed", "passRadiusMetres", "enviornmentno")}}) {
    SCOPED_TRACE(c.what);
    const auto level = parseDerbyLevel(c.text, "t.json");
    ASSERT_TRUE(level) << level.error;
    EXPECT_EQ(level->maxSpeedKmh, 50);
    EXPECT_EQ(level->passRadiusMetres, 7);
    EXPECT_EQ(level->arenaMaterialPiece, 1);
  }
  std::string both = withNames("maxSpeedKmh", "passRadiusMetres", "arenaMaterialPiece");
  both.insert(both.find("\"respawningTime\""), R"("Aispeed": 50, )");
  EXPECT_EQ(parseDerbyLevel(both, "t.json").error,
            "t.json: /: expected one of \"maxSpeedKmh\" and \"Aispeed\", not both");
}

// A pick-up on a start is collected at the start and after every fall: the review refuses it,
// for health, coin and rocket places alike, and lets one 6 m off pass.
TEST(DerbyLevelData, PickUpsKeepClearOfTheStarts) {
  struct Case {
    std::string health, ammo, problem;
  };
  for (const Case& c :
       {Case{"[0, 1, 10]", "[]", ""}, Case{"[0, 1, 6]", "[]", ""}, Case{"[0, 1, 1]", "[]", "/HealthSpawnPoint/0"},
        Case{"[0, 1, 10]", "[[[0, 0, 12], [-8, 0, 3]]]", "/rocketAmmo/0/1"},
        Case{"[0, 1, 10]", "[[[5.9, 0, 0]]]", "/rocketAmmo/0/0"}}) {
    SCOPED_TRACE(c.health + " " + c.ammo);
    const auto level = parseDerbyLevel(arena("2", "2", "0", c.health, c.ammo), "t.json");
    ASSERT_TRUE(level) << level.error;
    const auto problems = reviewDerbyLevel(*level);
    EXPECT_EQ(problems.empty() ? "" : problems.front().path, c.problem);
  }
  // The coin field's spots are checked too.
  const auto loaded = parseDerbyLevel(arena("2"), "t.json");
  ASSERT_TRUE(loaded);
  DerbyLevelData level = *loaded;
  level.coinFields[0].spots[1] = {10, 0, 2};
  ASSERT_EQ(reviewDerbyLevel(level).size(), 1u);
  EXPECT_EQ(reviewDerbyLevel(level).front().path, "/coinFields/0/spots/1");
}

}  // namespace
}  // namespace velmora::game::level
