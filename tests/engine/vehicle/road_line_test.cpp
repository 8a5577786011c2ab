// Where a car is along a road's middle and what lies ahead of it: the race's places and the
// novice bot's aim rest on these.
#include "engine/vehicle/road_line.h"

#include <gtest/gtest.h>

namespace velmora::engine::vehicle {
namespace {

// An L: 100 m along +Z, then 50 m along +X.
const std::vector<glm::vec3> kL{{0, 0, 0}, {0, 0, 100}, {50, 0, 100}};

TEST(RoadLine, DistanceAlongCountsFromTheFirstPoint) {
  struct Case {
    glm::vec3 at;
    float metres;
  };
  for (const Case& c : {Case{{0, 0, 0}, 0}, Case{{3, 0, 40}, 40}, Case{{-2, 0, -10}, 0}, Case{{20, 0, 97}, 120},
                        Case{{80, 0, 100}, 150}})
    EXPECT_NEAR(distanceAlongLine(kL, c.at), c.metres, 1e-3f) << c.at.x << ", " << c.at.z;
}

TEST(RoadLine, AheadTurnsTheCornerAndStopsAtTheEnd) {
  EXPECT_NEAR(glm::distance(pointAheadOnLine(kL, {1, 0, 50}, 10), glm::vec3(0, 0, 60)), 0, 1e-3f);
  EXPECT_NEAR(glm::distance(pointAheadOnLine(kL, {0, 0, 95}, 10), glm::vec3(5, 0, 100)), 0, 1e-3f);
  EXPECT_NEAR(glm::distance(pointAheadOnLine(kL, {40, 0, 100}, 30), glm::vec3(50, 0, 100)), 0, 1e-3f);
  // No way ahead is the nearest point itself, a corner too (once 0/0 there).
  EXPECT_NEAR(glm::distance(pointAheadOnLine(kL, {1, 0, 50}, 0), glm::vec3(0, 0, 50)), 0, 1e-3f);
  EXPECT_NEAR(glm::distance(pointAheadOnLine(kL, {-3, 0, 103}, 0), glm::vec3(0, 0, 100)), 0, 1e-3f);
}

// A road that passes over itself: the car on the upper deck is placed on the upper deck.
TEST(RoadLine, ARoadOverAnotherIsToldApartByHeight) {
  const std::vector<glm::vec3> loop{{0, 0, 0}, {0, 0, 100}, {50, 5, 100}, {50, 10, 50}, {-50, 10, 50}};
  EXPECT_NEAR(distanceAlongLine(loop, {0, 0, 50}), 50, 1e-3f);
  EXPECT_GT(distanceAlongLine(loop, {0, 10, 50}), 200);
}

TEST(RoadLine, ShortLinesDoNotBreak) {
  EXPECT_EQ(distanceAlongLine({}, {1, 2, 3}), 0);
  EXPECT_EQ(pointAheadOnLine({}, {1, 2, 3}, 5), glm::vec3(1, 2, 3));
  EXPECT_EQ(pointAheadOnLine({{4, 0, 4}}, {1, 2, 3}, 5), glm::vec3(4, 0, 4));
}

}  // namespace
}  // namespace velmora::engine::vehicle
