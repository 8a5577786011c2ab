// A hit's flash and shake: as strong as the hit, gone within a third of a second, and the camera
// left where it was put once the shake is over.
#include "game/level/hud/hit_feedback.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"

namespace velmora::game::level {
namespace {

namespace core = engine::core;

struct HitFeedbackTest : ::testing::Test {
  HitFeedbackTest() { core::setConsoleLogging(false); }
  core::World world;
  HitFeedback& make() {
    HitFeedback* feel = nullptr;
    {
      core::World::BuildScope scope(world);
      feel = &world.createObject("Hud").addComponent<HitFeedback>();
      feel->flash = &world.createObject("HitFlash").addComponent<engine::ui::Image>();
      feel->camera = &world.createObject("Camera");
    }
    world.runFrame();
    return *feel;
  }
};

TEST_F(HitFeedbackTest, TheFlashAndShakeAreAsStrongAsTheHitAndDieAway) {
  HitFeedback& feel = make();
  core::GameObject& flash = feel.flash->gameObject();
  EXPECT_FALSE(flash.activeSelf());
  feel.hit(1.0f);
  world.runFrame();
  const float strong = feel.flashAlpha();
  EXPECT_TRUE(flash.activeSelf());
  EXPECT_GT(strong, 0.3f);
  EXPECT_NE(feel.camera->transform().position(), glm::vec3(0.0f));
  feel.hit(0.25f);
  world.runFrame();
  EXPECT_NEAR(feel.flashAlpha(), strong * 0.25f, 0.01f);
  // Past the shake the camera stays where its follower put it.
  for (int i = 0; i < 25; ++i) world.runFrame();
  EXPECT_FALSE(flash.activeSelf());
  feel.camera->transform().setPosition({1, 2, 3});
  world.runFrame();
  EXPECT_EQ(feel.camera->transform().position(), glm::vec3(1, 2, 3));
  // A hit beyond the strongest counts as the strongest.
  feel.hit(7.0f);
  world.runFrame();
  EXPECT_NEAR(feel.flashAlpha(), strong, 0.01f);
}

}  // namespace
}  // namespace velmora::game::level
