// The particle overdraw budget: within it nothing changes; past it the sprites largest on
// screen go first and the rest keep their order.
#include "engine/render/particle_budget.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace velmora::engine::render {
namespace {

// Looking along +Z from the origin; a focal length of 600 pixels.
const glm::mat4 kViewProj = glm::perspectiveLH_NO(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 500.0f) *
                            glm::lookAtLH(glm::vec3(0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
constexpr float kFocal = 600.0f;

ParticleSprite at(float z, float size, float id) { return {{0.0f, 0.0f, z, size}, {id, 0, 0, 1}}; }

TEST(ParticleBudget, AreaShrinksWithDistanceAndVanishesBehindTheEye) {
  // 1 m at 10 m: 60 pixels across.
  EXPECT_NEAR(spriteScreenArea(at(10, 1, 0), kViewProj, kFocal), 3600.0f, 1.0f);
  EXPECT_NEAR(spriteScreenArea(at(20, 1, 0), kViewProj, kFocal), 900.0f, 1.0f);
  EXPECT_EQ(spriteScreenArea(at(-5, 1, 0), kViewProj, kFocal), 0.0f);
}

TEST(ParticleBudget, DropsTheLargestOnScreenFirstAndKeepsTheOrder) {
  struct Case {
    const char* what;
    float budget;
    std::vector<float> kept;  // ids, in order
  };
  // Areas: id 1 at 20 m 900 px, id 2 at 2 m 90000 px, id 3 at 10 m 3600 px, id 4 behind: 0.
  const Case cases[] = {
      {"all fit", 1e6f, {1, 2, 3, 4}},
      {"the near one goes", 5000.0f, {1, 3, 4}},
      {"only the far and the unseen", 1000.0f, {1, 4}},
      {"nothing on screen fits", 10.0f, {4}},
  };
  for (const Case& c : cases) {
    std::vector<ParticleSprite> s{at(20, 1, 1), at(2, 1, 2), at(10, 1, 3), at(-3, 1, 4)};
    const std::size_t dropped = fitParticleBudget(s, kViewProj, kFocal, c.budget);
    std::vector<float> ids;
    for (const ParticleSprite& p : s) ids.push_back(p.color.r);
    EXPECT_EQ(ids, c.kept) << c.what;
    EXPECT_EQ(dropped, 4 - c.kept.size()) << c.what;
  }
}

}  // namespace
}  // namespace velmora::engine::render
