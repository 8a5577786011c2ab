// The keys' guide reads the road's middle: it limits a key held the way the road bends to the
// curve that follows it, and leaves the keys alone on a straight, off the road and at walking pace.
#include "engine/vehicle/key_steer_guide.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

namespace velmora::engine::vehicle {
namespace {

// A straight along +Z to the origin, then a circle of `radius` turning right (towards +X).
std::vector<glm::vec3> straightThenRightBendPoints(float radius) {
  std::vector<glm::vec3> line;
  for (float z = -100.0f; z < 0.0f; z += 2.0f) line.push_back({0.0f, 0.0f, z});
  for (float phi = 0.0f; phi <= std::numbers::pi_v<float> * 0.9f; phi += 1.0f / radius)
    line.push_back({radius * (1.0f - std::cos(phi)), 0.0f, radius * std::sin(phi)});
  return line;
}
RoadLine straightThenRightBend(float radius) { return RoadLine(straightThenRightBendPoints(radius)); }

// On the arc at angle phi, facing along it, `inside` metres towards the centre.
struct OnArc {
  glm::vec3 position;
  glm::vec3 nose;
};
OnArc onArc(float radius, float phi, float inside = 0.0f) {
  const float r = radius - inside;
  return {{radius - r * std::cos(phi), 0.0f, r * std::sin(phi)}, {std::sin(phi), 0.0f, std::cos(phi)}};
}

TEST(KeySteerGuide, InABendTheHeldKeyFollowsItAndMayReachTheInside) {
  struct Case {
    float radius, kmh;
  };
  for (const Case c : {Case{45.0f, 40.0f}, Case{45.0f, 80.0f}, Case{8.0f, 20.0f}, Case{120.0f, 100.0f}}) {
    const auto line = straightThenRightBend(c.radius);
    const OnArc middle = onArc(c.radius, 0.5f);
    const KeySteerBend b = keySteerBend(line, middle.position, middle.nose, c.kmh / 3.6f);
    EXPECT_EQ(b.side, 1) << c.radius;
    // From the middle a little tighter than the bend, so the key drifts the car inside.
    EXPECT_GT(b.curvaturePerMetre, 1.0f / c.radius) << c.radius;
    EXPECT_LT(b.curvaturePerMetre, 2.5f / c.radius) << c.radius;
    // From the inside line pointing further in, far less: the key no longer turns it off. (In a
    // hairpin the road ahead turns across the car's nose, and the key keeps the bend's lock.)
    if (c.radius < 20.0f) continue;
    const OnArc in = onArc(c.radius, 0.5f, 2.0f);
    const glm::vec3 nosedIn = glm::normalize(in.nose + 0.15f * glm::vec3(std::cos(0.5f), 0.0f, -std::sin(0.5f)));
    EXPECT_LT(keySteerBend(line, in.position, nosedIn, c.kmh / 3.6f).curvaturePerMetre, 0.6f / c.radius) << c.radius;
  }
}

TEST(KeySteerGuide, ALeftBendGuidesTheLeftKey) {
  auto points = straightThenRightBendPoints(45.0f);
  for (glm::vec3& p : points) p.x = -p.x;
  const RoadLine line(points);
  const OnArc a = onArc(45.0f, 0.5f);
  const KeySteerBend b = keySteerBend(line, {-a.position.x, 0.0f, a.position.z}, {-a.nose.x, 0.0f, a.nose.z}, 15.0f);
  EXPECT_EQ(b.side, -1);
  EXPECT_GT(b.curvaturePerMetre, 1.0f / 45.0f);
}

// Held on from the bend onto the straight after it, the key still follows the road: the car
// runs on along it a little to that side of the middle, not round off the edge.
TEST(KeySteerGuide, AKeyHeldOnFromTheBendStaysGuidedOnTheStraight) {
  const auto line = straightThenRightBend(45.0f);
  const glm::vec3 ahead{0.0f, 0.0f, 1.0f};
  const KeySteerBend held = keySteerBend(line, {0.0f, 0.0f, -80.0f}, ahead, 15.0f, 1);
  EXPECT_EQ(held.side, 1);
  EXPECT_FALSE(held.bends);
  EXPECT_LT(held.curvaturePerMetre, 1.0f / 45.0f);
  // Already on that side and nosing towards the edge: no more turn that way at all.
  EXPECT_EQ(
      keySteerBend(line, {2.0f, 0.0f, -80.0f}, glm::normalize(glm::vec3(0.1f, 0.0f, 1.0f)), 15.0f, 1).curvaturePerMetre,
      0.0f);
}

TEST(KeySteerGuide, LeavesTheKeysAloneOffABend) {
  const auto line = straightThenRightBend(45.0f);
  const glm::vec3 ahead{0.0f, 0.0f, 1.0f};
  // A long straight ahead, however far off the middle the car drives.
  EXPECT_EQ(keySteerBend(line, {0.0f, 0.0f, -80.0f}, ahead, 20.0f).side, 0);
  EXPECT_EQ(keySteerBend(line, {4.0f, 0.0f, -80.0f}, ahead, 20.0f).side, 0);
  // Well off the road, facing back along it, at walking pace, or with no road at all.
  EXPECT_EQ(keySteerBend(line, {20.0f, 0.0f, -5.0f}, ahead, 15.0f).side, 0);
  EXPECT_EQ(keySteerBend(line, {0.0f, 0.0f, -5.0f}, -ahead, 15.0f).side, 0);
  EXPECT_EQ(keySteerBend(line, {0.0f, 0.0f, -5.0f}, ahead, 1.0f).side, 0);
  EXPECT_EQ(keySteerBend(RoadLine(), {0.0f, 0.0f, -5.0f}, ahead, 15.0f).side, 0);
}

}  // namespace
}  // namespace velmora::engine::vehicle
