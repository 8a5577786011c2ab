// The test arena scene: with the autopilot on, the player's car laps the loop and the computer
// car hunts it down.
#include "game/scenes/test_arena.h"

#include "engine/vehicle/autopilot.h"
#include "vehicle_fixture.h"

namespace velmora::engine::vehicle::testing {
namespace {

class TestArenaTest : public VehicleTest {};

TEST_F(TestArenaTest, AutopilotLapsTheLoopWhileTheOpponentChases) {
  game::scenes::registerTestArena(world);
  input.autopilot = true;
  ASSERT_TRUE(world.loadScene(game::scenes::kTestArenaScene));
  world.runFrame();
  GameObject* player = world.findObject("Player");
  GameObject* chaser = world.findObject("opponent Car1");
  ASSERT_TRUE(player && chaser);
  float closest = 1e9f;
  seconds(40.0f);
  for (int i = 0; i < 50 * 20; ++i) {
    world.runFrame();
    closest = std::min(closest, glm::length(player->transform().position() - chaser->transform().position()));
  }
  auto* ai = player->getComponent<AiCarController>();
  ASSERT_NE(ai, nullptr);
  EXPECT_GE(ai->laps(), 1);
  EXPECT_LT(closest, 10.0f) << "the chaser gets close";
  EXPECT_GT(player->transform().up().y, 0.0f) << "the player's car is still on its wheels";
}

}  // namespace
}  // namespace velmora::engine::vehicle::testing
