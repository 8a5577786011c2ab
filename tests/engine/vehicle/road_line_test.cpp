// Where a car is along a road's middle and what lies ahead of it: the race's places and the
// novice bot's aim rest on these.
#include "engine/vehicle/road_line.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace velmora::engine::vehicle {
namespace {

// An L: 100 m along +Z, then 50 m along +X.
const RoadLine kL({{0, 0, 0}, {0, 0, 100}, {50, 0, 100}});

TEST(RoadLine, DistanceAlongCountsFromTheFirstPoint) {
  struct Case {
    glm::vec3 at;
    float metres;
  };
  for (const Case& c : {Case{{0, 0, 0}, 0}, Case{{3, 0, 40}, 40}, Case{{-2, 0, -10}, 0}, Case{{20, 0, 97}, 120},
                        Case{{80, 0, 100}, 150}})
    EXPECT_NEAR(kL.distanceAlong(c.at), c.metres, 1e-3f) << c.at.x << ", " << c.at.z;
}

TEST(RoadLine, AheadTurnsTheCornerAndStopsAtTheEnd) {
  EXPECT_NEAR(glm::distance(kL.pointAhead({1, 0, 50}, 10), glm::vec3(0, 0, 60)), 0, 1e-3f);
  EXPECT_NEAR(glm::distance(kL.pointAhead({0, 0, 95}, 10), glm::vec3(5, 0, 100)), 0, 1e-3f);
  EXPECT_NEAR(glm::distance(kL.pointAhead({40, 0, 100}, 30), glm::vec3(50, 0, 100)), 0, 1e-3f);
  // No way ahead is the nearest point itself, a corner too (once 0/0 there).
  EXPECT_NEAR(glm::distance(kL.pointAhead({1, 0, 50}, 0), glm::vec3(0, 0, 50)), 0, 1e-3f);
  EXPECT_NEAR(glm::distance(kL.pointAhead({-3, 0, 103}, 0), glm::vec3(0, 0, 100)), 0, 1e-3f);
}

// A road that passes over itself: the car on the upper deck is placed on the upper deck.
TEST(RoadLine, ARoadOverAnotherIsToldApartByHeight) {
  const RoadLine loop({{0, 0, 0}, {0, 0, 100}, {50, 5, 100}, {50, 10, 50}, {-50, 10, 50}});
  EXPECT_NEAR(loop.distanceAlong({0, 0, 50}), 50, 1e-3f);
  EXPECT_GT(loop.distanceAlong({0, 10, 50}), 200);
}

// The nearest point passes over stretches of the road far from the car; it must still be the
// segment a walk over every segment finds (the first of equals), to the bit, or the drivers
// that read it would drive otherwise. A long winding road with a stretch driven twice (the same
// points again, so segments tie) and a deck above another, asked from around and above it.
TEST(RoadLine, NearestIsTheSegmentAWalkOverAllFinds) {
  std::vector<glm::vec3> points;
  for (int i = 0; i < 400; ++i) {
    const float a = static_cast<float>(i) * 0.05f;
    const float height = i > 250 ? 8.0f : 0.0f;
    points.push_back({300.0f * std::sin(a) + 20.0f * std::sin(a * 7.0f), height, 200.0f * std::sin(a * 2.0f)});
  }
  for (int i = 40; i < 70; ++i) points.push_back(points[i]);
  const RoadLine line(points);
  const auto walk = [&](glm::vec3 from) {
    RoadLine::Spot best;
    float bestDistance = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
      const glm::vec3 a = points[i], d = points[i + 1] - points[i];
      const float len2 = glm::dot(d, d);
      const float t = len2 > 1e-6f ? std::clamp(glm::dot(from - a, d) / len2, 0.0f, 1.0f) : 0.0f;
      const float distance = glm::length(a + t * d - from);
      if (distance < bestDistance) {
        bestDistance = distance;
        best = {i, t};
      }
    }
    return best;
  };
  std::mt19937 random(7);
  std::uniform_real_distribution<float> across(-400.0f, 400.0f), height(-5.0f, 30.0f);
  std::vector<glm::vec3> asked(points.begin(), points.end());
  for (int i = 0; i < 3000; ++i) asked.push_back({across(random), height(random), across(random)});
  for (const glm::vec3& from : asked) {
    const RoadLine::Spot expected = walk(from), found = line.nearest(from);
    ASSERT_EQ(found.segment, expected.segment) << from.x << ", " << from.y << ", " << from.z;
    ASSERT_EQ(found.t, expected.t) << from.x << ", " << from.y << ", " << from.z;
  }
}

TEST(RoadLine, ShortLinesDoNotBreak) {
  EXPECT_EQ(RoadLine().distanceAlong({1, 2, 3}), 0);
  EXPECT_EQ(RoadLine().pointAhead({1, 2, 3}, 5), glm::vec3(1, 2, 3));
  EXPECT_EQ(RoadLine({{4, 0, 4}}).pointAhead({1, 2, 3}, 5), glm::vec3(4, 0, 4));
}

}  // namespace
}  // namespace velmora::engine::vehicle
