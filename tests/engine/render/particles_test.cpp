// Particles are only a picture: where the world is drawn they spawn, age and die on the game
// clock; headless they neither spawn nor move, so a run without a window does none of that work.
#include "engine/render/particles.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace velmora::engine::render {
namespace {

TEST(Particles, LiveOnlyWhereTheWorldIsDrawn) {
  core::setConsoleLogging(false);
  struct Case {
    const char* what;
    bool drawn;
    bool expectParticles;
  };
  for (const Case c : {Case{"drawn", true, true}, Case{"headless", false, false}}) {
    core::World world;
    world.setDrawn(c.drawn);
    ParticleSystem& smoke = world.createObject("Smoke").addComponent<ParticleSystem>(ParticlePreset::Smoke);
    world.runFrame();
    smoke.emit(5);
    for (int i = 0; i < 10; ++i) world.runFrame();
    EXPECT_EQ(!smoke.particles().empty(), c.expectParticles) << c.what;
    if (c.expectParticles) {
      EXPECT_GT(smoke.particles().front().ageSeconds, 0.0f) << c.what << ": they age";
    }
  }
}

}  // namespace
}  // namespace velmora::engine::render
