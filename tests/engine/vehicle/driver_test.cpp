// The computer driver, the autopilot and the chase camera.
#include "engine/vehicle/autopilot.h"
#include "engine/vehicle/chase_camera.h"
#include "vehicle_fixture.h"

namespace velmora::engine::vehicle::testing {
namespace {

// The helpers build on the fixture's world. Cars made here are ordinary ones that get a computer
// driver added, so a test can check the driver and the car separately.
class DriverTest : public VehicleTest {
 protected:
  // The driver goes on the car's own game object. A null path is for chasers; those tests then set
  // the mode and a target on the returned reference.
  AiCarController& driver(CarController& c, GameObject* path, float maxSpeedKmh = 70.0f) {
    auto& ai = c.gameObject().addComponent<AiCarController>();
    ai.setWaypointContainer(path);
    ai.setMaxSpeedKmh(maxSpeedKmh);
    return ai;
  }
  // The size is the full extent, so a 2 m high wall centred at y = 1 stands exactly on the ground.
  // It is not marked as something wheels stand on, so only the chassis meets it.
  GameObject& wall(const std::string& name, glm::vec3 centre, glm::vec3 size) {
    GameObject& w = world.createObject(name);
    w.transform().setPosition(centre);
    w.addComponent<physics::BoxCollider>(size);
    return w;
  }
};

TEST_F(DriverTest, LapsAClosedLoopThreeTimesStayingOnIt) {
  ground();
  GameObject& path = loop("Wp", {0, 0, 0}, 70.0f, 45.0f, 12);
  const glm::vec3 start = path.transform().child(0)->position();
  // Dropped from 0.7 m, ten metres short of the first waypoint in z and heading along +Z.
  CarController& c = car("Ai", start + glm::vec3(0, 0.7f, -10.0f), 0.0f);
  AiCarController& ai = driver(c, &path);
  float worst = 0.0f;
  // The condition also does the measuring, so the worst deviation is gathered for as long as the
  // laps run. A result above zero means the condition was met within the 120 s, which cover all
  // three laps.
  const double t = runUntil(120.0f, [&] {
    const glm::vec3 p = c.transform().position();
    // Distance off the ellipse, roughly: how far the scaled radius is from 1, in metres.
    const float r = std::sqrt((p.x / 70.0f) * (p.x / 70.0f) + (p.z / 45.0f) * (p.z / 45.0f));
    // Scaling by the shorter half axis understates errors at the long ends: at x = 77, z = 0 the
    // ratio is 1.1, which counts as 4.5 m though the car is 7 m outside.
    worst = std::max(worst, std::abs(r - 1.0f) * 45.0f);
    return ai.laps() >= 3;
  });
  ASSERT_GT(t, 0.0) << "laps " << ai.laps() << " waypoint " << ai.currentWaypoint();
  EXPECT_LT(worst, 12.0f);
  EXPECT_EQ(c.wheelsOnGround(), 4);
  EXPECT_GT(c.transform().up().y, 0.9f);
}

// Facing a wall, a car counts as stuck from the first moment; each setting's clock decides.
TEST_F(DriverTest, BacksOutOfAWallAfterEachSettingsTimes) {
  struct Case {
    bool derby;
    bool boxedIn;  // a second wall behind keeps it from reaching the forward speed
  };
  const Case cases[] = {{true, false}, {true, true}, {false, false}, {false, true}};
  ground();
  // Each case gets its own lane 60 m from the last, at x = -120, -60, 0 and 60, because the cars
  // and walls of earlier cases stay in the world.
  float x = -120.0f;
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.derby ? "derby" : "race") + (k.boxedIn ? " boxed in" : " free"));
    const StuckRecovery& r = k.derby ? kDerbyStuckRecovery : kRaceStuckRecovery;
    // The wall's near face is at z = 2.5, 2.15 m ahead of the car's origin. The back wall's face
    // at z = -1.9 leaves a boxed-in car 4.4 m between the two, too little to gather speed.
    wall("Front", {x, 1.0f, 3.0f}, {6.0f, 2.0f, 1.0f});
    if (k.boxedIn) wall("Back", {x, 1.0f, -2.4f}, {6.0f, 2.0f, 1.0f});
    GameObject& target = world.createObject("Beyond");
    // The target lies straight behind the front wall, so the driver keeps wanting to go forward
    // into it.
    target.transform().setPosition({x, 0.0f, 60.0f});
    CarController& c = car("Ai", {x, 0.7f, 0.35f});
    AiCarController& ai = driver(c, nullptr);
    ai.setMode(DriverMode::ChaseTarget);
    ai.setTarget(&target);
    ai.setDerbyMode(k.derby);
    x += 60.0f;

    // The clock starts as soon as the car exists, with no settling time first, since the stuck
    // time is expected to count from there.
    const double reverseAt = runUntil(r.reverseAfterSeconds + 1.0f, [&] { return ai.reversing(); });
    EXPECT_NEAR(reverseAt, r.reverseAfterSeconds, 0.05);
    float fastest = 0.0f;
    // This time counts from the start of reversing, while the setting's forward time counts from
    // the moment the car got stuck. That is why the checks below add the two.
    const double forwardAt = runUntil(r.forwardAfterSeconds + 1.0f, [&] {
      // Speed is recorded before asking whether reversing has ended, so the frame that switches
      // back to forward is included; it is the one that reaches the threshold.
      fastest = std::max(fastest, c.speedKmh());
      return !ai.reversing();
    });
    if (k.boxedIn) {
      EXPECT_NEAR(reverseAt + forwardAt, r.forwardAfterSeconds, 0.1);
    } else {
      EXPECT_LT(reverseAt + forwardAt, r.forwardAfterSeconds);
      EXPECT_GE(fastest, r.forwardAtSpeedKmh) << "forward again at that speed";
      // The car began at z = 0.35, so this asks for at least 1.35 m of backing.
      EXPECT_LT(c.transform().position().z, -1.0f) << "it did back away";
    }
    EXPECT_EQ(ai.stuckSeconds(), 0.0f);
  }
}

TEST_F(DriverTest, RespectsABrakeZoneAndSpeedsUpAfterIt) {
  ground(1000.0f);
  GameObject& path = world.createObject("Straight");
  // Waypoints lie at z = -300, -180, -60, 60, 180 and 300, so the path goes on well past the zone.
  for (int i = 0; i < 6; ++i) {
    GameObject& p = world.createObject("P" + std::to_string(i), &path);
    p.transform().setPosition({0.0f, 0.0f, -300.0f + 120.0f * i});
  }
  GameObject& zone = world.createObject("Slow");
  zone.transform().setPosition({0.0f, 1.0f, 0.0f});
  // The zone covers z = -60 to 60 across the whole lane. As a trigger it reports the car without
  // blocking it.
  zone.addComponent<physics::BoxCollider>(glm::vec3(20.0f, 4.0f, 120.0f),
                                          physics::ColliderDefinition{.isTrigger = true});
  zone.addComponent<BrakeZone>(30.0f);
  CarController& c = car("Ai", {0.0f, 0.7f, -330.0f});
  AiCarController& ai = driver(c, &path, 100.0f);
  // Speed is read as the car's origin reaches the zone's edge, to show that it was driving fast
  // until then and the later slowness comes from the zone.
  ASSERT_GT(runUntil(30.0f, [&] { return c.transform().position().z > -60.0f; }), 0.0);
  EXPECT_GT(c.speedKmh(), 80.0f);
  ASSERT_GT(runUntil(10.0f, [&] { return ai.inBrakeZone(); }), 0.0);
  EXPECT_EQ(ai.brakeZoneSpeedKmh(), 30.0f);
  float worstInSecondHalf = 0.0f;
  runUntil(20.0f, [&] {
    // Only the second half is judged; the first 60 m are left for braking from over 80 km/h. The
    // limit of 33 allows ten percent over the zone's 30.
    if (c.transform().position().z > 0.0f) worstInSecondHalf = std::max(worstInSecondHalf, c.speedKmh());
    return c.transform().position().z > 60.0f;
  });
  EXPECT_LE(worstInSecondHalf, 33.0f);
  ASSERT_GT(runUntil(3.0f, [&] { return !ai.inBrakeZone(); }), 0.0);
  seconds(4.0f);
  EXPECT_GT(c.speedKmh(), 50.0f);
}

TEST_F(DriverTest, ResetPoseIsTheLastPassedWaypointAndKeepsOrDropsVelocityAsAsked) {
  ground();
  GameObject& path = loop("Wp", {0, 0, 0}, 60.0f, 60.0f, 8);
  CarController& c = car("Ai", path.transform().child(0)->position() + glm::vec3(0, 0.7f, 0));
  AiCarController& ai = driver(c, &path);
  world.runFrame();
  world.runFrame();
  EXPECT_EQ(ai.resetPose().position, path.transform().child(0)->position()) << "the first waypoint at start";
  // The current waypoint is the one being driven to, so with index 3 the last one passed is child
  // 2.
  ASSERT_GT(runUntil(30.0f, [&] { return ai.currentWaypoint() == 3; }), 0.0);
  EXPECT_EQ(ai.resetPose().position, path.transform().child(2)->position());

  // A zone with its reset tag puts it back at once with the velocity it had.
  ai.setResetZoneTag("collider");
  GameObject& pit = world.createObject("Pit");
  pit.setTag("collider");
  pit.addComponent<physics::BoxCollider>(glm::vec3(4.0f), physics::ColliderDefinition{.isTrigger = true});
  // Placed in the car's path with its centre 4 m ahead; the cube is 4 m wide, so the car is not
  // inside it yet but runs into it within moments.
  physics::place(pit, c.transform().position() + c.transform().forward() * 4.0f, glm::quat(1, 0, 0, 0));
  const float speedBefore = c.speedKmh();
  ASSERT_GT(speedBefore, 20.0f);
  ASSERT_GT(
      runUntil(2.0f,
               [&] { return glm::length(c.transform().position() - path.transform().child(2)->position()) < 1.0f; }),
      0.0);
  // Compares squares of horizontal speed; 12.96 is 3.6 squared and turns km/h into m/s, so 36 km/h
  // gives 1296 / 12.96 = 100, or 10 m/s. Ten percent on the square is about five on the speed.
  // Vertical motion is left out.
  EXPECT_NEAR(c.body()->velocity().x * c.body()->velocity().x + c.body()->velocity().z * c.body()->velocity().z,
              speedBefore * speedBefore / 12.96f, speedBefore * speedBefore / 12.96f * 0.1f);
  EXPECT_EQ(ai.currentWaypoint(), 3) << "the index stays";

  for (bool keep : {true, false}) {
    SCOPED_TRACE(keep);
    // A 3-4-5 velocity, so its length is exactly 5 if kept. No frame runs between the reset and
    // the checks, so physics cannot alter either result.
    c.body()->setVelocity({3.0f, 0.0f, 4.0f});
    ai.resetToPose(keep);
    EXPECT_EQ(c.transform().position(), ai.resetPose().position);
    EXPECT_NEAR(glm::length(c.body()->velocity()), keep ? 5.0f : 0.0f, 1e-4f);
  }
}

TEST_F(DriverTest, ChasesAndCatchesACarDrivingALoop) {
  ground();
  GameObject& path = loop("Wp", {0, 0, 0}, 50.0f, 50.0f, 10);
  CarController& prey = car("Prey", path.transform().child(0)->position() + glm::vec3(0, 0.7f, 0));
  driver(prey, &path, 40.0f);
  // The hunter starts at the loop's centre, 50 m from the prey, and its limit of 90 km/h against
  // 40 lets it close in.
  CarController& hunter = car("Hunter", {0.0f, 0.7f, 0.0f}, 90.0f);
  AiCarController& ai = driver(hunter, nullptr, 90.0f);
  ai.setMode(DriverMode::ChaseTarget);
  ai.setTarget(&prey.gameObject());
  ai.setDerbyMode(true);
  const double caught =
      runUntil(40.0f, [&] { return glm::length(hunter.transform().position() - prey.transform().position()) < 6.0f; });
  EXPECT_GT(caught, 0.0);
}

TEST_F(DriverTest, AutopilotDrivesThePlayersCarAlongAPathAndHandsBack) {
  ground();
  GameObject& path = loop("Cp", {0, 0, 0}, 60.0f, 40.0f, 10);
  CarController& c = car("Player", path.transform().child(0)->position() + glm::vec3(0, 0.7f, 0));
  c.setPlayerControlled(true);
  auto& pilot = c.gameObject().addComponent<Autopilot>();
  pilot.setPath(&path);
  pilot.maxSpeedKmh = 60.0f;
  seconds(1.0f);
  EXPECT_LT(c.speedKmh(), 1.0f) << "off: the player's (empty) input drives";

  setAutopilot(world, true);
  seconds(15.0f);
  EXPECT_TRUE(pilot.driving());
  // The test adds only the Autopilot itself, so finding a computer driver on the car shows that
  // one was supplied for it.
  auto* ai = c.gameObject().getComponent<AiCarController>();
  ASSERT_NE(ai, nullptr);
  EXPECT_GE(ai->currentWaypoint(), 3);
  EXPECT_FALSE(ai->handlesResetZones());

  setAutopilot(world, false);
  // A full brake is something the path driver would not leave behind by chance, so reading it back
  // shows whose input is in use.
  input.car = {.brake = 1.0f};
  seconds(0.1f);
  EXPECT_EQ(c.currentInput().brake, 1.0f) << "the player's input again";
  EXPECT_FALSE(pilot.driving());
}

// The camera follows plain game objects moved through their transforms; no car or physics body is
// involved, so the expected positions are exact.
class CameraTest : public VehicleTest {};

TEST_F(CameraTest, FollowsBehindAndAboveWithoutShakingOnBumps) {
  GameObject& target = world.createObject("Car");
  target.transform().setRotation(core::Transform::fromEuler({0.0f, 90.0f, 0.0f}));
  GameObject& camObj = world.createObject("Camera");
  auto& cam = camObj.addComponent<ChaseCamera>();
  cam.setTarget(&target);
  world.runFrame();
  const glm::vec3 p = camObj.transform().position();
  EXPECT_NEAR(p.x, -cam.distance, 1e-3f) << "behind a car facing +X";
  EXPECT_NEAR(p.y, cam.height, 1e-3f);
  EXPECT_GT(glm::dot(camObj.transform().forward(), glm::vec3(1, 0, 0)), 0.9f);

  // Bumps of 10 cm every frame: the camera moves a fraction of that.
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 100; ++i) {
    target.transform().setPosition({0.0f, (i % 2) ? 0.1f : 0.0f, 0.0f});
    world.runFrame();
    // The first 51 frames let the smoothing settle. The limit below is a tenth of the 10 cm bump.
    if (i > 50) {
      lo = std::min(lo, camObj.transform().position().y);
      hi = std::max(hi, camObj.transform().position().y);
    }
  }
  EXPECT_LT(hi - lo, 0.01f);

  // Mounted, it takes the mount's pose; placed, it goes on following from there.
  GameObject& mount = world.createObject("Mount");
  mount.transform().setPosition({5.0f, 20.0f, 5.0f});
  cam.attach(mount);
  world.runFrame();
  EXPECT_EQ(camObj.transform().position(), mount.transform().position());
  cam.detach();
  // The position is checked before another frame runs, since following pulls the camera away from
  // there again.
  cam.placeAt({0.0f, 2.5f, 0.0f});
  EXPECT_EQ(camObj.transform().position(), glm::vec3(0.0f, 2.5f, 0.0f));
  seconds(3.0f);
  EXPECT_NEAR(camObj.transform().position().x, -cam.distance, 0.05f);
}

// Let go by a high mount (the stunt intro's flight ends at SKIP), the camera is straight behind
// and above the car at once, looking at it; put somewhere far (a respawn facing the other way),
// the car is followed from straight behind at once, not swung round to.
TEST_F(CameraTest, StartsBehindTheCarAfterTheIntroAndAfterARespawn) {
  GameObject& target = world.createObject("Car");
  GameObject& camObj = world.createObject("Camera");
  auto& cam = camObj.addComponent<ChaseCamera>();
  cam.setTarget(&target);
  GameObject& mount = world.createObject("Mount");
  mount.transform().setPosition({40.0f, 30.0f, -60.0f});
  cam.attach(mount);
  world.runFrame();
  cam.detach();
  world.runFrame();
  // True when the car is within 25 degrees of the view axis: the dot product of two unit vectors
  // is the cosine of the angle between them.
  const auto seesCar = [&] {
    const glm::vec3 toCar = glm::normalize(target.transform().position() - camObj.transform().position());
    return glm::dot(toCar, camObj.transform().forward()) > std::cos(glm::radians(25.0f));
  };
  EXPECT_NEAR(camObj.transform().position().y, cam.height, 1e-3f);
  EXPECT_TRUE(seesCar());

  // A jump of some 360 m in one frame stands for the respawn. Turned by 180 degrees the car faces
  // -Z, so behind it is the larger z.
  target.transform().setPosition({200.0f, 0.0f, 300.0f});
  target.transform().setRotation(core::Transform::fromEuler({0.0f, 180.0f, 0.0f}));
  world.runFrame();
  EXPECT_NEAR(camObj.transform().position().z, 300.0f + cam.distance, 1e-3f) << "behind a car facing -Z";
  EXPECT_TRUE(seesCar());
}

// Driving at speed, the look point moves ahead with the car's pace (the road the car will be on),
// up to the cap.
TEST_F(CameraTest, LooksFurtherAheadAtSpeed) {
  GameObject& target = world.createObject("Car");
  GameObject& camObj = world.createObject("Camera");
  auto& cam = camObj.addComponent<ChaseCamera>();
  cam.setTarget(&target);
  cam.lookAheadMetres = 10.0f;
  cam.lookAheadSeconds = 1.0f;
  world.runFrame();
  // The camera looks down from above, so this is below zero; a look point further away flattens
  // the view and raises it.
  const float still = camObj.transform().forward().y;
  for (int i = 1; i <= 100; ++i) {
    // Half a metre a frame at 50 frames a second, kept up for two seconds.
    target.transform().setPosition({0.0f, 0.0f, 0.5f * static_cast<float>(i)});  // 25 m/s
    world.runFrame();
  }
  EXPECT_GT(camObj.transform().forward().y, still + 0.02f) << "pitched up towards the road ahead";
}

}  // namespace
}  // namespace velmora::engine::vehicle::testing
