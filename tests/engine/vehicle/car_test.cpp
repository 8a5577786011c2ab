// The drivable car: ground contact, engine and gearbox, input, steering, wheels.
#include "vehicle_fixture.h"

namespace velmora::engine::vehicle::testing {
namespace {

class CarTest : public VehicleTest {};

// Bullet's ray test against very large boxes loses precision, so ground is built from triangles
// or pieces of at most about 200 m; on either every wheel must carry the car. A box is ground only
// when it says a wheel stands on it (the track's pieces do; rails, houses and rocks do not).
TEST_F(CarTest, EveryWheelTouchesFlatGroundOfTrianglesOrModestBoxes) {
  struct Case {
    const char* ground;
    void (*build)(core::World&);
  };
  const Case cases[] = {
      {"triangles", [](core::World& w) { physics::addFlatGround(w.createObject("Ground"), 2000.0f, 10); }},
      {"200 m box",
       [](core::World& w) {
         GameObject& g = w.createObject("Ground");
         g.transform().setPosition({0.0f, -0.5f, 0.0f});
         g.addComponent<physics::BoxCollider>(glm::vec3(200.0f, 1.0f, 200.0f),
                                              physics::ColliderDefinition{.wheelsStandOnIt = true});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ground);
    c.build(world);
    // Far from the middle too, where precision would go first.
    CarController& centre = car("Centre", {0.0f, 1.0f, 0.0f});
    CarController& edge = car("Edge", {90.0f, 1.0f, -90.0f}, 45.0f);
    seconds(2.0f);
    for (CarController* cc : {&centre, &edge}) {
      for (int w = 0; w < kWheelCount; ++w) EXPECT_TRUE(cc->wheelTouches(w)) << cc->name() << " wheel " << w;
      // Chassis origin at rest: wheel radius + sagged suspension + mount height above the road.
      EXPECT_NEAR(cc->transform().position().y, 0.66f, 0.06f) << cc->name();
      EXPECT_LT(cc->speedKmh(), 0.5f);
    }
    for (GameObject* o : world.liveObjects()) world.destroyImmediate(*o);
    world.runFrame();
  }
}

// Wheel rays test only what a wheel stands on: scenery that is not ground (a rock, a house's roof)
// is met by the chassis, which lands on it with its wheels hanging; another car is stood on.
TEST_F(CarTest, WheelsStandOnGroundAndCarsButNotOnOtherScenery) {
  ground();
  GameObject& rock = world.createObject("Rock");
  rock.transform().setPosition({0.0f, 1.0f, 0.0f});
  rock.addComponent<physics::BoxCollider>(glm::vec3(6.0f, 2.0f, 8.0f));
  CarController& onRock = car("OnRock", {0.0f, 3.0f, 0.0f});
  CarController& below = car("Below", {20.0f, 1.0f, 0.0f});
  seconds(1.0f);
  CarController& onCar = car("OnCar", {20.0f, 3.0f, 0.0f});
  seconds(1.0f);
  for (int w = 0; w < kWheelCount; ++w) {
    EXPECT_FALSE(onRock.wheelTouches(w)) << "rock, wheel " << w;
    EXPECT_TRUE(below.wheelTouches(w)) << "ground, wheel " << w;
  }
  EXPECT_GT(onRock.transform().position().y, 2.0f) << "the chassis rests on the rock";
  EXPECT_GT(onCar.wheelsOnGround(), 0) << "a car landing on another stands on it";
}

TEST_F(CarTest, ReachesAndHoldsTopSpeedAndHalfOfItAfterTheGameHalvesIt) {
  ground(4000.0f);
  // Starts far back to leave room ahead: 160 km/h is 44.4 m/s, so even 40 seconds at that speed
  // cover less than 1,780 m.
  CarController& c = car("Car", {0.0f, 1.0f, -1900.0f});
  c.setDriverInput({.throttle = 1.0f});
  // Counts as reached at 158.4 km/h. A result that is not positive means the time ran out first.
  const double reached = runUntil(40.0f, [&] { return c.speedKmh() >= 160.0f * 0.99f; });
  ASSERT_GT(reached, 0.0) << "stuck at " << c.speedKmh();
  EXPECT_EQ(c.gear(), c.definition().gearCount);
  float lo = 1e9f, hi = 0.0f;
  // 150 frames are three seconds at 50 frames a second. Throughout them the speed must stay
  // between 156.8 and 161.6 km/h.
  for (int i = 0; i < 150; ++i) {
    world.runFrame();
    lo = std::min(lo, c.speedKmh());
    hi = std::max(hi, c.speedKmh());
  }
  EXPECT_GT(lo, 160.0f * 0.98f);
  EXPECT_LT(hi, 160.0f * 1.01f);
  // In top gear the rev ceiling and the top speed have to be met together, within 3 percent.
  EXPECT_NEAR(c.engineRpm(), c.maxEngineRpm(), 0.03f * c.maxEngineRpm());

  c.setTopSpeedKmh(80.0f);
  // The throttle is still fully open, so the car has to come down to the new limit by itself. The
  // second check shows that it stays there and was not just passing through.
  seconds(10.0f);
  EXPECT_NEAR(c.speedKmh(), 80.0f, 80.0f * 0.02f);
  seconds(2.0f);
  EXPECT_NEAR(c.speedKmh(), 80.0f, 80.0f * 0.02f);
  // A dot product of 0.99 allows a drift of about 8 degrees from +Z.
  EXPECT_NEAR(glm::dot(c.transform().forward(), glm::vec3(0, 0, 1)), 1.0f, 0.01f) << "drives straight";
}

TEST_F(CarTest, LowerRevCeilingAndTopSpeedBothSlowTheLaunch) {
  ground(1000.0f);
  struct Case {
    float rpmShare, topSpeedShare;
  };
  const Case cases[] = {{1.0f, 1.0f}, {0.5f, 1.0f}, {1.0f, 0.5f}};
  double times[3];
  for (int i = 0; i < 3; ++i) {
    // The lanes are 40 m apart, so the three cars can run side by side in one world without
    // touching.
    CarController& c = car("Car" + std::to_string(i), {-40.0f + 40.0f * i, 1.0f, -400.0f});
    c.setMaxEngineRpm(c.definition().maxEngineRpm * cases[i].rpmShare);
    c.setTopSpeedKmh(c.definition().topSpeedKmh * cases[i].topSpeedShare);
    c.setDriverInput({.throttle = 1.0f});
  }
  // -1 marks a car that has not reached 60 km/h yet. If it never does, the comparisons below fail
  // as well, because times[0] is positive.
  for (int i = 0; i < 3; ++i) times[i] = -1.0;
  // times[i] is judged against cases[i], so this list has to hold the cars in the order they were
  // created.
  auto cars = world.findAll<CarController>();
  for (int frame = 1; frame <= 50 * 30; ++frame) {
    world.runFrame();
    for (int i = 0; i < 3; ++i) {
      // Keeps the first frame only, turned into seconds: frame 250 gives 5.0.
      if (times[i] < 0 && cars[i]->speedKmh() >= 60.0f) times[i] = frame / 50.0;
    }
  }
  ASSERT_GT(times[0], 0.0);
  EXPECT_GT(times[1], times[0] * 1.5) << "half the revs is half the power";
  EXPECT_GT(times[2], times[0]) << "the old car's lower top speed shows at 60 already";
}

TEST_F(CarTest, WithInputOffItRollsToAStopWhateverItsDriversAsk) {
  ground();
  CarController& c = car("Car", {0.0f, 1.0f, -150.0f});
  c.setPlayerControlled(true);
  input.car.throttle = 1.0f;
  ASSERT_GT(runUntil(15.0f, [&] { return c.speedKmh() > 80.0f; }), 0.0);
  c.setAcceptsInput(false);
  // Asked for after input was switched off, while the player's throttle is also still held:
  // neither source may get through.
  c.setDriverInput({.throttle = 1.0f});
  const double stopped = runUntil(15.0f, [&] { return c.speedKmh() < 0.5f; });
  EXPECT_GT(stopped, 3.0) << "it rolls, it does not slam";
  EXPECT_GT(stopped, 0.0);
  seconds(2.0f);
  EXPECT_LT(c.speedKmh(), 0.5f);
  // currentInput reports what reaches the car, not what its drivers ask for.
  EXPECT_EQ(c.currentInput().throttle, 0.0f);
}

TEST_F(CarTest, PlayerInputDrivesSteersAndBacksUpLikeTheKeys) {
  ground();
  CarController& c = car("Car", {0.0f, 1.0f, 0.0f});
  c.setPlayerControlled(true);
  seconds(0.5f);
  input.car = {.throttle = 1.0f, .steer = 1.0f};
  seconds(3.0f);
  EXPECT_GT(c.forwardSpeedMetresPerSecond(), 3.0f);
  const float right = headingDegreesOf(c.transform());
  EXPECT_GT(right, 20.0f) << "steer 1 turns towards +X";
  EXPECT_GT(c.transform().position().x, 1.0f);

  // Brake while rolling slows; held at a stop it backs the car up.
  input.car = {.brake = 1.0f};
  // Assigning the whole struct also released throttle and steering, so from here on the brake
  // alone acts.
  ASSERT_GT(runUntil(5.0f, [&] { return c.forwardSpeedMetresPerSecond() < 0.0f; }), 0.0);
  seconds(2.0f);
  EXPECT_EQ(c.gear(), -1);
  EXPECT_LT(c.forwardSpeedMetresPerSecond(), -1.0f);
  EXPECT_LE(c.speedKmh(), c.definition().reverseTopSpeedKmh * 1.05f);

  // A computer driver's input wins over the keys until it lets go.
  c.setDriverInput({.throttle = 1.0f, .steer = -1.0f});
  seconds(1.0f);
  EXPECT_LT(c.currentInput().steer, 0.0f);
  c.clearDriverInput();
  seconds(0.1f);
  // The brake has been held in input.car all along and shows again once the computer driver lets
  // go.
  EXPECT_EQ(c.currentInput().brake, 1.0f);
}

TEST_F(CarTest, RpmAndGearsFollowSpeed) {
  ground(1000.0f);
  CarController& c = car("Car", {0.0f, 1.0f, -400.0f});
  seconds(0.5f);
  EXPECT_NEAR(c.engineRpm(), c.definition().idleRpm, 1.0f);
  c.setDriverInput({.throttle = 1.0f});
  // Starting at 1 also makes the first frame fail if the car is in neutral or reverse.
  int lastGear = 1;
  bool rpmDroppedOnShift = false;
  float lastRpm = 0.0f;
  for (int i = 0; i < 50 * 12; ++i) {
    world.runFrame();
    EXPECT_GE(c.gear(), lastGear) << "no downshift under full throttle";
    // Compares neighbouring frames: a higher gear with lower revs is an upshift that worked. One
    // such shift in the 12 seconds is enough.
    if (c.gear() > lastGear && c.engineRpm() < lastRpm) rpmDroppedOnShift = true;
    lastGear = c.gear();
    lastRpm = c.engineRpm();
    EXPECT_LE(c.engineRpm(), c.maxEngineRpm() + 1.0f);
  }
  EXPECT_GE(lastGear, 3);
  EXPECT_TRUE(rpmDroppedOnShift);
}

TEST_F(CarTest, WheelsAreSceneObjectsAndAHiddenWheelColliderDropsThatCorner) {
  ground();
  CarController& c = car("Car", {0.0f, 1.0f, 0.0f});
  seconds(1.0f);
  const char* names[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
  for (int w = 0; w < kWheelCount; ++w) {
    ASSERT_NE(c.wheelModel(w), nullptr);
    EXPECT_EQ(c.wheelModel(w)->gameObject().name(), names[w]);
    ASSERT_NE(c.wheelCollider(w), nullptr);
    EXPECT_EQ(c.wheelCollider(w)->transform().parent(), &c.transform());
  }
  // Models follow the wheels: front left is ahead and to the left, at the road plus a radius.
  const glm::vec3 fl = c.wheelModel(kFrontLeft)->position();
  EXPECT_LT(fl.x, -0.5f);
  EXPECT_GT(fl.z, 1.0f);
  // The road is at y 0, so the wheel's centre rests one radius above it.
  EXPECT_NEAR(fl.y, c.definition().wheelRadiusMetres, 0.03f);

  c.wheelCollider(kRearLeft)->setActive(false);
  c.wheelCollider(kRearRight)->setActive(false);
  seconds(1.5f);
  EXPECT_FALSE(c.wheelTouches(kRearLeft));
  // 0.05 is a nose-up pitch of about 3 degrees.
  EXPECT_GT(c.transform().forward().y, 0.05f) << "the tail sits on the ground, nose up";
  // Switching the colliders back on has to lift the tail again, so a dropped corner is not lost
  // for good.
  c.wheelCollider(kRearLeft)->setActive(true);
  c.wheelCollider(kRearRight)->setActive(true);
  seconds(1.5f);
  EXPECT_EQ(c.wheelsOnGround(), 4);
}

TEST_F(CarTest, LandsAJumpOnItsWheels) {
  ground();
  CarController& c = car("Car", {0.0f, 4.0f, 0.0f}, 0.0f);
  c.body()->setVelocity({0.0f, 2.0f, 15.0f});
  // A kick off a ramp's lip: nose up and a little roll.
  c.body()->setAngularVelocity({-0.8f, 0.0f, 0.6f});
  seconds(4.0f);
  // 0.95 allows a tilt of up to about 18 degrees.
  EXPECT_GT(c.transform().up().y, 0.95f);
  EXPECT_EQ(c.wheelsOnGround(), 4);
}

}  // namespace
}  // namespace velmora::engine::vehicle::testing
