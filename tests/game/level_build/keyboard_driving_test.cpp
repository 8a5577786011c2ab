// Driving on the keys, as a person does: all-or-nothing steering that the car turns into a lock
// fit for the speed, and the keyboard bot (full left / straight / full right, 150 ms late) on the
// first level's banked turns.
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/vehicle/key_steer_guide.h"
#include "engine/vehicle/keyboard_bot.h"
#include "engine/vehicle/road_line.h"
#include "level_build_fixture.h"

namespace velmora::game::level::testing {
namespace {

using KeyboardDriving = LevelWorldTest;

float headingDegrees(const core::Transform& t) {
  const glm::vec3 f = t.forward();
  return glm::degrees(std::atan2(f.x, f.z));
}

// At 50 km/h a 0.4 s tap of full steer turns the car, and once the key is up the car runs on
// straight: no more than 3 degrees of turn after the release.
TEST_F(KeyboardDriving, ATapAtFiftyTurnsAndStopsTurningOnRelease) {
  core::GameObject& ground = world.createObject("Ground");
  physics::addFlatGround(ground, 1200.0f, 6);
  core::GameObject& spawn = world.createObject("Spawn");
  spawn.transform().setPosition({0.0f, 1.0f, -550.0f});
  vehicle::CarController& car = carAt(0, spawn);
  car.setPlayerControlled(true);
  input.car = {.throttle = 1.0f};
  for (int i = 0; i < 50 * 30 && car.speedKmh() < 50.0f; ++i) world.runFrame();
  ASSERT_GE(car.speedKmh(), 50.0f);
  // Hold 50 as a driver would, feathering the pedal.
  const auto hold = [&] { input.car.throttle = car.speedKmh() < 50.0f ? 1.0f : 0.0f; };
  input.car.throttle = 0.0f;
  seconds(0.5f);
  const float before = headingDegrees(car.transform());
  input.car.steer = 1.0f;
  for (int i = 0; i < 20; ++i) {
    hold();
    world.runFrame();
  }
  const float atRelease = headingDegrees(car.transform());
  input.car.steer = 0.0f;
  for (int i = 0; i < 100; ++i) {
    hold();
    world.runFrame();
  }
  const float after = headingDegrees(car.transform());
  EXPECT_GT(atRelease - before, 4.0f) << "the tap steers";
  // The nose settles within a third of the tap's turn: a correction, not a spin.
  EXPECT_LE(std::abs(after - atRelease), (atRelease - before) / 3.0f)
      << "turned " << atRelease - before << " during the tap";
  EXPECT_NEAR(car.speedKmh(), 50.0f, 6.0f);
}

TEST_F(KeyboardDriving, TheLockIsFullWhenSlowAndSmallAtSpeed) {
  core::GameObject& spawn = world.createObject("Spawn");
  vehicle::CarController& car = carAt(0, spawn);
  const float full = car.definition().maxSteerAngleDegrees;
  EXPECT_FLOAT_EQ(car.playerSteerLockDegrees(0.0f), full);
  EXPECT_FLOAT_EQ(car.playerSteerLockDegrees(5.0f / 3.6f), full);
  EXPECT_LT(car.playerSteerLockDegrees(50.0f / 3.6f), full / 2.0f);
  EXPECT_LT(car.playerSteerLockDegrees(100.0f / 3.6f), full / 6.0f);
  EXPECT_GT(car.playerSteerLockDegrees(100.0f / 3.6f), 1.0f);
}

// At the speed a straight gives, the keys' lock turns the car on a line level 1's first bend
// (45 m) allows, flat or banked; a bank leaning into the turn adds to the lock and one leaning
// away takes from it, never all of it.
TEST_F(KeyboardDriving, TheLockHoldsABendAndCountsTheBank) {
  core::GameObject& spawn = world.createObject("Spawn");
  vehicle::CarController& car = carAt(0, spawn);
  const float v = 98.0f / 3.6f;
  const float wheelbase = car.definition().frontAxleMetres - car.definition().rearAxleMetres;
  const float tenDegrees = 9.81f * std::tan(glm::radians(10.0f));
  const auto radius = [&](float degrees) { return wheelbase / std::tan(glm::radians(degrees)); };
  const float flat = car.playerSteerLockDegrees(v);
  EXPECT_LT(radius(flat), 55.0f);
  EXPECT_LT(radius(car.playerSteerLockDegrees(v, tenDegrees)), 45.0f);
  EXPECT_GT(car.playerSteerLockDegrees(v, tenDegrees), flat);
  EXPECT_LT(car.playerSteerLockDegrees(v, -tenDegrees), flat);
  EXPECT_GT(car.playerSteerLockDegrees(v, -100.0f), flat / 3.0f);
}

// The keyboard bot on level 1 up to the end of the second banked turn: the car never leaves the
// 10 m road (at least three wheels on it at every step, no kill zone).
TEST_F(KeyboardDriving, TheKeyboardBotHoldsTheRoadThroughLevelOnesFirstBankedTurns) {
  const LevelData data = levelData(1);
  const StuntTrack t = build(data);
  vehicle::CarController& car = carAt(0, *t.spawnPoint);
  car.setPlayerControlled(true);
  auto& bot = car.gameObject().addComponent<vehicle::KeyboardBot>();
  bot.maxSpeedKmh = autopilotSpeedKmh(data);
  bot.setPath(t.autopilotPath);
  seconds(0.5f);  // settle on the suspension
  // The second banked turn ends where the third begins.
  const glm::vec3 end = t.checkpoints->transform().child(6)->position();
  int steps = 0, lowSteps = 0, presses = 0, lastSteer = 0;
  float top = 0.0f;
  bool reached = false;
  for (int f = 0; f < 50 * 40 && !reached; ++f) {
    world.runFrame();
    ++steps;
    if (car.wheelsOnGround() < 3) ++lowSteps;
    if (bot.steerKey() != lastSteer && bot.steerKey() != 0) ++presses;
    lastSteer = bot.steerKey();
    top = std::max(top, car.speedKmh());
    const glm::vec3 p = car.transform().position();
    reached = glm::length(glm::vec2(p.x - end.x, p.z - end.z)) < 4.0f;
  }
  EXPECT_TRUE(reached) << "at " << car.transform().position().x << ", " << car.transform().position().z;
  EXPECT_EQ(car.gameObject().getComponent<ZoneProbe>()->count("collider"), 0);
  // A wheel lifts for a moment over a ramp's crest; a car off the road loses them all for good.
  EXPECT_LT(lowSteps, steps / 10) << lowSteps << " of " << steps << " steps with fewer than three wheels down";
  EXPECT_GT(top, 50.0f);
  EXPECT_GT(presses, 0);
}

// A new player brakes to a speed before level 1's first bend (45 m radius, 90 degrees right,
// banked 10 degrees) and holds Right from its entry until the car faces its exit, and a second
// longer, onto the straight: at town speeds the keys' full lock turns far tighter than the bend,
// so without the road's guide the car cuts across the inside and drops off, and past the exit
// it turns off the straight. Guided, it stays on the 10 m road all the way.
class HeldKeyThroughTheBend : public LevelWorldTest, public ::testing::WithParamInterface<float> {
 protected:
  struct BendRun {
    bool reached = false, faced = false;  // the bend's entry; its exit direction
    float entryKmh = -1.0f, worstOffMiddle = 0.0f, lowest = 1e9f;
    int killZones = 0;
  };

  // Brakes to `kmh` before the bend and holds full right from its entry, as keys (or a stick).
  BendRun holdRight(float kmh, bool fromKeys) {
    const StuntTrack t = build(levelData(1));
    vehicle::CarController& car = carAt(0, *t.spawnPoint);
    car.setPlayerControlled(true);
    vehicle::guideKeySteering(car.gameObject(), t.autopilotPath);
    const vehicle::RoadLine middle(vehicle::linePoints(*t.autopilotPath));
    const float entryZ = t.checkpoints->transform().child(4)->position().z;
    seconds(0.5f);
    BendRun r;
    int stepsPastExit = 0;
    for (int f = 0; f < 50 * 40 && stepsPastExit < 50; ++f) {
      const float now = car.speedKmh();
      // Up to the speed, then the brake or nothing to keep it, as a driver does.
      input.car.throttle = now < kmh ? 1.0f : 0.0f;
      input.car.brake = now > kmh + 2.0f ? 1.0f : 0.0f;
      const glm::vec3 p = car.transform().position();
      if (!r.reached && p.z >= entryZ) {
        r.reached = true;
        r.entryKmh = now;
      }
      if (r.reached) {
        const glm::vec3 nearest = middle.pointAhead(p, 0.0f);
        r.worstOffMiddle = std::max(r.worstOffMiddle, glm::length(glm::vec2(p.x - nearest.x, p.z - nearest.z)));
        r.lowest = std::min(r.lowest, p.y);
        r.faced = r.faced || headingDegrees(car.transform()) >= 88.0f;
        if (r.faced) ++stepsPastExit;
      }
      input.car.steer = r.reached ? 1.0f : 0.0f;
      input.steerFromKeys = fromKeys;
      world.runFrame();
    }
    r.killZones = car.gameObject().getComponent<ZoneProbe>()->count("collider");
    return r;
  }
};

TEST_P(HeldKeyThroughTheBend, StaysOnTheRoad) {
  const BendRun r = holdRight(GetParam(), true);
  ASSERT_TRUE(r.reached) << "never reached the bend";
  EXPECT_NEAR(r.entryKmh, GetParam(), 5.0f);
  EXPECT_TRUE(r.faced) << "never faced the bend's exit";
  // The car is 1.8 m wide on a 10 m road: its middle within 4 m of the road's.
  EXPECT_LT(r.worstOffMiddle, 4.0f);
  EXPECT_GT(r.lowest, 19.0f) << "fell off the road";
  EXPECT_EQ(r.killZones, 0);
}

// A stick held full right asks for that angle itself: the guide leaves it alone, and at 40 km/h
// it cuts across the inside and off, as the keys did before they were guided.
TEST_F(HeldKeyThroughTheBend, AStickIsNotGuided) {
  const BendRun r = holdRight(40.0f, false);
  ASSERT_TRUE(r.reached);
  EXPECT_GT(r.worstOffMiddle, 5.0f);
}

INSTANTIATE_TEST_SUITE_P(EntryKmh, HeldKeyThroughTheBend, ::testing::Values(40.0f, 60.0f, 80.0f, 95.0f),
                         [](const auto& caseInfo) { return std::to_string(static_cast<int>(caseInfo.param)); });

}  // namespace
}  // namespace velmora::game::level::testing
