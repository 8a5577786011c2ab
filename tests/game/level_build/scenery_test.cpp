// The track's dressing built on its own: guard rails keep to the edge they follow with as few
// beams as that takes.
#include "game/level/builders/scenery.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/components.h"

namespace velmora::game::level {
namespace {

namespace core = engine::core;

// The closest point of triangle abc to p (Ericson, Real-Time Collision Detection, 5.1.5).
glm::vec3 closestOnTriangle(glm::vec3 p, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
  const glm::vec3 ab = b - a, ac = c - a, ap = p - a;
  const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return a;
  const glm::vec3 bp = p - b;
  const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return b;
  const float vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  const glm::vec3 cp = p - c;
  const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return c;
  const float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  const float va = d3 * d6 - d5 * d4;
  if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  const float denom = 1.0f / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

class RailTest : public ::testing::Test {
 protected:
  // The rail's mesh built along one edge, in the root's frame (the world's, here), each in a world
  // of its own.
  engine::render::Mesh railAlong(const std::vector<EdgeSample>& edge) {
    core::World world;
    core::GameObject& root = world.createObject("Track");
    TrackDressing dressing(world, root);
    dressing.guardRail(edge);
    dressing.finish();
    for (const auto* r : world.findAll<engine::render::MeshRenderer>())
      if (r->gameObject().name() == "Guard rails") return *r->mesh;
    ADD_FAILURE() << "no rail built";
    return {};
  }
  float distanceToMesh(glm::vec3 p, const engine::render::Mesh& m) const {
    float best = 1e9f;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
      const glm::vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                      c = m.vertices[m.indices[i + 2]].position;
      best = std::min(best, glm::distance(p, closestOnTriangle(p, a, b, c)));
    }
    return best;
  }
};

TEST_F(RailTest, AStraightRunIsOneBeamAndATurnKeepsToItsEdge) {
  // A 100 m straight edge sampled every 2 m: 26 posts of four sides and one beam of three sides
  // and two ends.
  std::vector<EdgeSample> straight;
  for (int i = 0; i <= 50; ++i) straight.push_back({{5.0f, 0.0f, 2.0f * static_cast<float>(i)}, {-1, 0, 0}, {0, 1, 0}});
  EXPECT_EQ(railAlong(straight).indices.size() / 3, 26u * 8u + 3u * 2u + 2u * 2u);

  // A quarter of a 30 m turn's outer edge sampled every 1.5 m, its rail judged half way between
  // posts, where nothing but the beam stands: the beam's corners within a few centimetres there.
  const float radius = 30.0f, step = 1.5f / radius;
  std::vector<EdgeSample> turn;
  for (float a = 0.0f; a <= glm::half_pi<float>() + 1e-4f; a += step) {
    const glm::vec3 out(std::cos(a), 0.0f, std::sin(a));
    turn.push_back({out * radius, -out, {0, 1, 0}});
  }
  const engine::render::Mesh rail = railAlong(turn);
  const std::size_t perSampleBeams = (turn.size() - 1) * 6 + 4;
  const std::size_t posts = (turn.size() + 1) / 2 + (turn.size() % 2 == 0 ? 1 : 0);
  EXPECT_LT(rail.indices.size() / 3, posts * 8 + perSampleBeams) << "fewer beams than samples";
  for (std::size_t i = 1; i + 1 < turn.size(); i += 2) {
    const EdgeSample& s = turn[i];
    // The beam's inner face at knee and hip height, 0.35 m outside the edge.
    for (const float y : {0.45f, 0.75f}) {
      const glm::vec3 corner = s.point - s.inward * 0.35f + s.up * y;
      EXPECT_LT(distanceToMesh(corner, rail), 0.045f) << "sample " << i << " at " << y << " m";
    }
  }
}

}  // namespace
}  // namespace velmora::game::level
