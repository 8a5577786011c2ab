// The race level files: the shipped ten load and rise in opponents; a bad file names its field.
#include "game/level/data/race_level_data.h"

#include <string>

#include <gtest/gtest.h>

namespace velmora::game::level {
namespace {

TEST(RaceLevelData, ShippedLevelsLoadWithOneToFiveOpponents) {
  const int count = raceLevelCount(VELMORA_TEST_ASSETS_DIR);
  ASSERT_EQ(count, 10);
  // Equal counts on neighbouring levels pass but a drop fails, and starting from 1 also rejects a
  // first level with no opponents.
  int before = 1;
  for (int n = 1; n <= count; ++n) {
    auto level = loadRaceLevel(raceLevelPath(VELMORA_TEST_ASSETS_DIR, n));
    ASSERT_TRUE(level) << level.error;
    EXPECT_GE(level->totalAICars, before) << "level " << n;
    before = level->totalAICars;
    EXPECT_EQ(static_cast<int>(level->waypoints.size()), level->totalAICars);
    for (const Pose& p : level->spawnPoint)
      EXPECT_EQ(p.rotation.y, 0.0f) << "the grid faces +Z, the axis it is held on";
  }
  EXPECT_EQ(loadRaceLevel(raceLevelPath(VELMORA_TEST_ASSETS_DIR, 1))->totalAICars, 1);
  // After the loop, before holds the count of the tenth level, so the largest allowed field must
  // really be reached there.
  EXPECT_EQ(before, kMaxRaceOpponents);
}

// The smallest good level, with `patch` spliced in place of its opponents' part.
std::string levelWith(const std::string& opponents) {
  // The argument must be whole JSON members with no comma at either end, since the commas around
  // it are supplied here. The two spawn poses are fixed, which leaves room for the player and one
  // opponent.
  return R"({"name": "T", "spawnPoint": [{"position": [0, 1, 0]}, {"position": [3, 1, 0]}], )" + opponents +
         R"(, "checkpoints": [{"position": [0, 1, 0]}], "pieces": [{"type": "road", "position": [0, 0, 50], "size": [10, 1, 100]}],
            "hazards": [{"position": [0, -10, 50], "size": [50, 5, 150]}], "finish": {"position": [0, 2, 90], "size": [10, 4, 3]},
            "finishCameraTargetPosition": {"position": [0, 5, 80]}})";
}

TEST(RaceLevelData, TheGridPathsAndTemplatesAreCountedAgainstTheOpponents) {
  struct Case {
    const char* opponents;
    const char* error;  // "" when the level is good
  };
  // Each bad case breaks one rule that the reported path names. With 2 opponents the templates and
  // paths both number two, so only the grid falls short: two poses where three are needed. With 0
  // opponents the spare pose is accepted. The total of 6 is reported as such although both lists
  // are empty too, so the total is checked ahead of the lists.
  const Case cases[] = {
      {R"("totalAICars": 1, "opponents": [{"car": 3, "maxSpeedKmh": 80}], "waypoints": [[[3, 1, 10], [3, 1, 90]]])",
       ""},
      {R"("totalAICars": 0, "opponents": [], "waypoints": [])", ""},
      {R"("totalAICars": 1, "opponents": [], "waypoints": [[[3, 1, 10], [3, 1, 90]]])",
       "/opponents: expected a template for each of the 1 opponents"},
      {R"("totalAICars": 1, "opponents": [{"car": 3, "maxSpeedKmh": 80}], "waypoints": [])",
       "/waypoints: expected a waypoint path for each of the 1 opponents"},
      {R"("totalAICars": 2, "opponents": [{"car": 3, "maxSpeedKmh": 80}, {"car": 4, "maxSpeedKmh": 80}], "waypoints": [[[3, 1, 10], [3, 1, 90]], [[3, 1, 10], [3, 1, 90]]])",
       "/spawnPoint: expected a start pose for the player and each of the 2 opponents"},
      {R"("totalAICars": 1, "opponents": [{"car": 18, "maxSpeedKmh": 80}], "waypoints": [[[3, 1, 10], [3, 1, 90]]])",
       "/opponents/0/car: expected"},
      {R"("totalAICars": 6, "opponents": [], "waypoints": [])", "/totalAICars: expected"},
  };
  for (const Case& c : cases) {
    auto level = parseRaceLevel(levelWith(c.opponents), "race_99.json");
    if (!*c.error) {
      EXPECT_TRUE(level) << level.error;
      continue;
    }
    EXPECT_FALSE(level) << c.opponents;
    // A search and not an equality, because some expected texts are only the start of the message,
    // such as "/opponents/0/car: expected". The file name given to the parser has to stand
    // directly before the field path.
    EXPECT_NE(level.error.find(std::string("race_99.json: ") + c.error), std::string::npos) << level.error;
  }
}

}  // namespace
}  // namespace velmora::game::level
