// A computer at the wheel of the player's car presses RESET when the car stands still too long,
// as a player would: the autopilot and the novice bot alike (a novice holding the throttle with
// its nose against a rail stays there for ever otherwise); a person's own car is never reset
// for them.
#include "game/level/run/autopilot_reset.h"

#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/novice_bot.h"
#include "engine/vehicle/player_input.h"
#include "level_play/level_play_fixture.h"

namespace velmora::game::level {
namespace {

namespace vehicle = engine::vehicle;

// The run the car drives in, counting the resets it is asked for.
class CountingRun : public core::Component, public DrivenRun {
  VELMORA_COMPONENT(CountingRun)
 public:
  bool driven = true;
  int resets = 0;
  bool carIsDriven() const override { return driven; }
  void resetCarAsPlayer() override { ++resets; }
};

struct Case {
  const char* name;
  bool autopilot;
  bool novice;
  bool driven;
  int resets;  // in 7 s with the car's nose against a wall
};

class AutopilotResetTest : public testing::LevelPlayWorld, public ::testing::WithParamInterface<Case> {
 protected:
  // The world's input service outlives the world, whose teardown lets the bot's keys go.
  vehicle::PlayerInput input;
};

TEST_P(AutopilotResetTest, AComputerAtTheWheelResetsACarThatStandsStill) {
  const Case& c = GetParam();
  freshWorld();
  input.autopilot = c.autopilot;
  world->provide<vehicle::PlayerInput>(&input);
  CountingRun* run = nullptr;
  {
    core::World::BuildScope scope(*world);
    engine::physics::addFlatGround(world->createObject("Ground"), 200.0f, 4);
    // A wall just ahead of the car, so a held throttle moves it nowhere.
    core::GameObject& wall = world->createObject("Wall");
    wall.transform().setPosition({0.0f, 1.5f, 4.0f});
    wall.addComponent<engine::physics::BoxCollider>(glm::vec3(12.0f, 3.0f, 1.0f));
    core::GameObject& car = world->createObject("Player");
    car.transform().setPosition({0.0f, 0.8f, 0.0f});
    vehicle::addCar(car).setPlayerControlled(true);
    run = &world->createObject("Run").addComponent<CountingRun>();
    run->driven = c.driven;
    car.addComponent<AutopilotReset>().run = run;
    if (c.novice) car.addComponent<vehicle::NoviceBot>();
  }
  frames(core::Time::headlessFrames(7.0f));
  EXPECT_EQ(run->resets, c.resets);
}

INSTANTIATE_TEST_SUITE_P(Drivers, AutopilotResetTest,
                         ::testing::Values(Case{"Autopilot", true, false, true, 1},
                                           Case{"NoviceBot", false, true, true, 1},
                                           Case{"APerson", false, false, true, 0},
                                           Case{"NoviceBotOutsideTheRun", false, true, false, 0}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

}  // namespace
}  // namespace velmora::game::level
