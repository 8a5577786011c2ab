// Bodies, colliders, locks, layers, raycasts and stepping of the physics world.
#include <cmath>

#include "physics_fixture.h"

namespace velmora::engine::physics::testing {
namespace {

class BodyTest : public PhysicsTest {};

TEST_F(BodyTest, EachColliderShapeRestsOnTheGroundAtItsSize) {
  ground();
  struct Case {
    const char* shape;
    void (*add)(GameObject&);
    float restingY;  // height of the object's origin once it settled
  };
  // The resting height follows from each shape's lowest point: half of 0.6 for the box, the radius
  // for the sphere, half the full height of 2 for the capsule, caps included. The hull's base and
  // the raised box's underside lie at the origin's height, so those rest near 0.
  const Case cases[] = {
      {"box", [](GameObject& o) { o.addComponent<BoxCollider>(glm::vec3(1.0f, 0.6f, 1.0f)); }, 0.3f},
      {"sphere", [](GameObject& o) { o.addComponent<SphereCollider>(0.5f); }, 0.5f},
      {"capsule", [](GameObject& o) { o.addComponent<CapsuleCollider>(0.3f, 2.0f); }, 1.0f},
      {"hull",
       [](GameObject& o) {
         o.addComponent<ConvexHullCollider>(std::vector<glm::vec3>{
             {-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0, 0.8f, 0}});
       },
       0.01f},
      {"offset box",
       [](GameObject& o) {
         o.addComponent<BoxCollider>(glm::vec3(1.0f), ColliderDefinition{.centreMetres = {0, 0.5f, 0}});
       },
       0.0f},
  };
  std::vector<GameObject*> objects;
  float x = -20.0f;
  for (const Case& c : cases) {
    GameObject& o = world.createObject(c.shape);
    o.transform().setPosition({x, c.restingY + 0.3f, 0.0f});
    // Upright capsules topple; the locks keep every shape standing as it was put down.
    o.addComponent<RigidBody>(BodyDefinition{.locks = {.rotationX = true, .rotationY = true, .rotationZ = true}});
    c.add(o);
    objects.push_back(&o);
    x += 8.0f;
  }
  steps(100);
  for (std::size_t i = 0; i < objects.size(); ++i) {
    SCOPED_TRACE(cases[i].shape);
    EXPECT_NEAR(objects[i]->transform().position().y, cases[i].restingY, 0.03f);
    EXPECT_LT(glm::length(objects[i]->getComponent<RigidBody>()->velocity()), 0.05f);
  }
}

TEST_F(BodyTest, TriangleMeshRampTurnsAFallIntoARoll) {
  // A 30 degree ramp falling towards +X.
  GameObject& ramp = world.createObject("Ramp");
  // 5.77 m over a run of 10 m is the tangent of 30 degrees. Both triangles are wound so that their
  // normals point up and towards +X, the side the ball lands on.
  ramp.addComponent<MeshCollider>(std::vector<glm::vec3>{{-5, 5.77f, -3}, {-5, 5.77f, 3}, {5, 0, -3}, {5, 0, 3}},
                                  std::vector<std::uint32_t>{0, 1, 2, 2, 1, 3});
  GameObject& ball = world.createObject("Ball");
  // The ramp is about 4.6 m high at x = -3, so the ball falls roughly 1 m before it touches and
  // starts to move along X.
  ball.transform().setPosition({-3.0f, 6.0f, 0.0f});
  ball.addComponent<RigidBody>();
  ball.addComponent<SphereCollider>(0.3f);
  steps(50);
  EXPECT_GT(ball.transform().position().x, -2.0f);
  EXPECT_GT(ball.getComponent<RigidBody>()->velocity().x, 1.0f);
}

TEST_F(BodyTest, ZLockHoldsUnderPushesAndClearingItFreesTheBody) {
  ground();
  GameObject& car = box("Car", {0.0f, 0.5f, 0.0f}, glm::vec3(1.0f), BodyDefinition{.locks = {.positionZ = true}});
  GameObject& rammer = box("Rammer", {0.0f, 0.5f, -3.0f}, glm::vec3(1.0f), BodyDefinition{.massKg = 5.0f});
  steps(5);
  auto* body = car.getComponent<RigidBody>();
  const float z0 = car.transform().position().z;
  // Along Z the lock has to hold against every route tried here: a velocity change, one at a
  // point, a set velocity and a collision. The rammer has a 2 m gap to cross, which at 10 m/s
  // takes about 10 of the 30 steps.
  body->addVelocityChange({0.0f, 0.0f, 8.0f});
  body->addVelocityChangeAtPoint({0.0f, 2.0f, 3.0f}, car.transform().position() + glm::vec3(0.3f, 0, 0));
  body->setVelocity({0.0f, 0.0f, 4.0f});
  rammer.getComponent<RigidBody>()->setVelocity({0.0f, 0.0f, 10.0f});
  steps(30);
  EXPECT_FLOAT_EQ(car.transform().position().z, z0);
  EXPECT_EQ(body->velocity().z, 0.0f);

  // Without the lock, 4 m/s over 10 steps of 0.02 s gives up to 0.8 m; the check asks for 0.5 m,
  // which leaves room for friction.
  body->clearLocks();
  body->addVelocityChange({0.0f, 0.0f, 4.0f});
  steps(10);
  EXPECT_GT(car.transform().position().z, z0 + 0.5f);
}

TEST_F(BodyTest, VelocityChangeAtAPointMovesAndSpinsWhateverTheMass) {
  for (float mass : {1.0f, 1500.0f}) {
    SCOPED_TRACE(mass);
    GameObject& o = box("Crate", {0.0f, 0.0f, mass}, glm::vec3(1.0f), floating(mass));
    steps(1);
    auto* b = o.getComponent<RigidBody>();
    // The offset (0.5, 0, 0) crossed with the change (0, 2, 3) gives (0, -1.5, 1), so the spin is
    // negative about Y and positive about Z. The centre still gets the full linear change although
    // the push is off centre.
    b->addVelocityChangeAtPoint({0.0f, 2.0f, 3.0f}, o.transform().position() + glm::vec3(0.5f, 0.0f, 0.0f));
    EXPECT_NEAR(b->velocity().y, 2.0f, 1e-3f);
    EXPECT_NEAR(b->velocity().z, 3.0f, 1e-3f);
    // Pushed up on its +X side, it turns about -Z; pushed forward there, about -Y.
    EXPECT_LT(b->angularVelocity().y, -0.1f);
    EXPECT_GT(b->angularVelocity().z, 0.1f);
    world.destroyImmediate(o);
  }
}

TEST_F(BodyTest, KinematicBodiesFollowTheirTransformAndPushOthers) {
  GameObject& pusher = box("Pusher", {0.0f, 0.0f, 0.0f}, glm::vec3(1.0f), BodyDefinition{.kinematic = true});
  GameObject& crate = box("Crate", {1.5f, 0.0f, 0.0f}, glm::vec3(1.0f), floating());
  // The pusher travels 25 * 0.1 = 2.5 m, so its front face ends at x = 3. The crate began at 1.5
  // and passes 2.4 by being pushed, since nothing else here moves it along X.
  for (int i = 0; i < 25; ++i) {
    pusher.transform().translate({0.1f, 0.0f, 0.0f});
    steps(1);
  }
  EXPECT_FLOAT_EQ(pusher.transform().position().y, 0.0f) << "no gravity for kinematic bodies";
  EXPECT_GT(crate.transform().position().x, 2.4f);

  // Switched back to dynamic, gravity takes it.
  pusher.getComponent<RigidBody>()->setKinematic(false);
  steps(10);
  EXPECT_LT(pusher.transform().position().y, -0.1f);
  // Made kinematic in the middle of its fall, the body has to drop its speed and stay exactly
  // where it is.
  pusher.getComponent<RigidBody>()->setKinematic(true);
  const glm::vec3 held = pusher.transform().position();
  steps(10);
  EXPECT_EQ(pusher.transform().position(), held);
}

TEST_F(BodyTest, TimeScaleZeroStopsTheWorld) {
  GameObject& o = box("Falling", {0.0f, 10.0f, 0.0f});
  steps(5);
  const glm::vec3 p = o.transform().position();
  const auto stepsBefore = physics.stepCount();
  world.setTimeScale(0.0f);
  steps(20);
  EXPECT_EQ(physics.stepCount(), stepsBefore);
  EXPECT_EQ(o.transform().position(), p);
  world.setTimeScale(1.0f);
  steps(1);
  EXPECT_LT(o.transform().position().y, p.y);
}

TEST_F(BodyTest, MovingTheTransformOfABodyMovesTheBodyAndKeepsItsVelocity) {
  GameObject& o = box("Car", {0.0f, 0.0f, 0.0f}, glm::vec3(1.0f), floating());
  steps(1);
  o.getComponent<RigidBody>()->setVelocity({0.0f, 0.0f, 2.0f});
  o.transform().setPosition({50.0f, 0.0f, 0.0f});
  // The body takes over the written position and keeps flying: 2 m/s over 10 steps of 0.02 s is
  // 0.4 m along Z.
  steps(10);
  EXPECT_NEAR(o.transform().position().x, 50.0f, 1e-4f);
  EXPECT_NEAR(o.transform().position().z, 0.4f, 1e-3f);

  place(o, {0.0f, 0.0f, 0.0f}, glm::quat(1, 0, 0, 0), /*keepVelocity=*/true);
  EXPECT_NEAR(o.getComponent<RigidBody>()->velocity().z, 2.0f, 1e-4f);
  // Without keepVelocity the same placement brings the body to rest.
  place(o, {0.0f, 0.0f, 0.0f}, glm::quat(1, 0, 0, 0));
  EXPECT_EQ(o.getComponent<RigidBody>()->velocity(), glm::vec3(0.0f));
}

TEST_F(BodyTest, LayerSwitchActsAtOnceOnExistingBodiesAndOutlivesTheWorld) {
  GameObject& floor = world.createObject("Floor");
  floor.setLayer(10);
  floor.addComponent<BoxCollider>(glm::vec3(20.0f, 1.0f, 20.0f));
  GameObject& car = box("Car", {0.0f, 1.0f, 0.0f});
  car.setLayer(8);
  steps(30);
  EXPECT_NEAR(car.transform().position().y, 1.0f, 0.02f);

  // The switch is a free function and belongs to no single world, which is why a new PhysicsWorld
  // sees the same state. It has to reach a body already resting on the floor; one step of gravity
  // gives about -0.2 m/s, enough for the check below.
  setLayerCollision(8, 10, false);
  steps(1);
  EXPECT_LT(car.getComponent<RigidBody>()->velocity().y, -0.1f) << "falls through at once";
  steps(30);
  EXPECT_LT(car.transform().position().y, 0.0f);
  EXPECT_FALSE(layersCollide(10, 8));

  // Another world (the next scene) sees the same switch.
  PhysicsWorld other;
  EXPECT_FALSE(layersCollide(8, 10));
  // Turned on again so that layers 8 and 10 collide, and only the move to layer 3 can let the car
  // fall in the last part.
  setLayerCollision(8, 10, true);
  EXPECT_TRUE(layersCollide(10, 8));

  // A body whose object changes layer follows too.
  place(car, {0.0f, 1.0f, 0.0f}, glm::quat(1, 0, 0, 0));
  setLayerCollision(3, 10, false);
  car.setLayer(3);
  steps(30);
  EXPECT_LT(car.transform().position().y, 0.0f);
}

TEST_F(BodyTest, RaycastsFindCollidersByLayerAndSkipTriggersUnlessAsked) {
  ground();
  GameObject& car = box("Car", {0.0f, 0.5f, 10.0f}, glm::vec3(2.0f, 1.0f, 4.0f), floating());
  GameObject& roof = world.createObject("Roof", &car);
  roof.transform().setLocalPosition({0.0f, 1.0f, 0.0f});
  roof.addComponent<BoxCollider>(glm::vec3(1.5f, 1.0f, 2.0f));
  zone("Zone", {0.0f, 0.5f, 5.0f}, glm::vec3(2.0f));
  car.setLayer(8);
  steps(1);

  // The car is 4 m long around z = 10, so its near face lies at z = 8. The zone in between is a
  // trigger and is passed over unless the last argument asks for triggers.
  auto hit = physics.raycast({0.0f, 0.5f, 0.0f}, {0.0f, 0.0f, 1.0f}, 50.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "Car");
  EXPECT_EQ(hit->body.get(), car.getComponent<RigidBody>());
  EXPECT_NEAR(hit->distanceMetres, 8.0f, 0.05f);
  EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);

  auto roofHit = physics.raycast({0.0f, 10.0f, 10.0f}, {0.0f, -1.0f, 0.0f}, 50.0f);
  ASSERT_TRUE(roofHit);
  EXPECT_EQ(roofHit->object->name(), "Roof") << "the child collider, for picking";

  auto trig = physics.raycast({0.0f, 0.5f, 0.0f}, {0.0f, 0.0f, 1.0f}, 50.0f, kAllLayers, true);
  ASSERT_TRUE(trig);
  EXPECT_EQ(trig->object->name(), "Zone");

  // At height 0.5 the ray runs under the roof, whose box starts at 1.0, so only the car's own
  // layer matters.
  auto past = physics.raycast({0.0f, 0.5f, 0.0f}, {0.0f, 0.0f, 1.0f}, 50.0f, kAllLayers & ~(1u << 8));
  EXPECT_FALSE(past) << "the car's layer is masked off and nothing is behind it";
  auto down = physics.raycast({30.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 50.0f);
  ASSERT_TRUE(down);
  EXPECT_EQ(down->object->name(), "Ground");
  EXPECT_NEAR(down->point.y, 0.0f, 1e-4f);
}

// A wrecked derby car's wheels get bodies at run time: they drop on their own, whether they
// stay in the car's hierarchy or are detached from it, and the car keeps its own shape.
TEST_F(BodyTest, BodiesAddedAtRunTimeToChildrenFallOnTheirOwn) {
  ground();
  GameObject& car = box("Car", {0.0f, 2.0f, 0.0f}, glm::vec3(2.0f, 0.5f, 4.0f), BodyDefinition{.kinematic = true});
  GameObject* wheels[2];
  for (int i = 0; i < 2; ++i) {
    wheels[i] = &world.createObject(i ? "WheelDetached" : "WheelAttached", &car);
    wheels[i]->transform().setLocalPosition({i ? 1.0f : -1.0f, 0.0f, 1.5f});
  }
  steps(2);
  for (GameObject* w : wheels) {
    // A RigidBody of its own makes the wheel separate from the car above it in the hierarchy; the
    // collider added next belongs to the wheel.
    w->addComponent<RigidBody>(BodyDefinition{.massKg = 20.0f});
    w->addComponent<BoxCollider>(glm::vec3(0.6f));
  }
  wheels[1]->transform().setParent(nullptr);
  steps(100);
  for (GameObject* w : wheels) {
    SCOPED_TRACE(w->name());
    EXPECT_NEAR(w->transform().position().y, 0.3f, 0.05f);
  }
  EXPECT_EQ(wheels[0]->transform().parent(), &car.transform());
  // The car and the two wheels; the ground is not counted as a body.
  EXPECT_EQ(physics.bodyCount(), 3);
  auto hit = physics.raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "Car");
  EXPECT_NEAR(hit->point.y, 2.25f, 0.01f);
}

TEST_F(BodyTest, CollidersAddedToABodyAtRunTimeJoinItsShape) {
  ground();
  GameObject& o = box("Crate", {0.0f, 0.5f, 0.0f});
  steps(30);
  // Top has no RigidBody, so its collider joins the crate's body: the ray reports Top as the
  // object and the crate's RigidBody as the body. It spans 1 to 2 m, above the crate, until it is
  // switched off.
  GameObject& top = world.createObject("Top", &o);
  top.transform().setLocalPosition({0.0f, 1.0f, 0.0f});
  top.addComponent<BoxCollider>(glm::vec3(1.0f));
  steps(5);
  auto hit = physics.raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "Top");
  EXPECT_EQ(hit->body.get(), o.getComponent<RigidBody>());
  top.setActive(false);
  steps(1);
  hit = physics.raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "Crate");
}

}  // namespace
}  // namespace velmora::engine::physics::testing
