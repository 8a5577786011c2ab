// A wheel's ray sees only what a wheel stands on: the ground and what says so (the track's
// pieces), and other bodies; never scenery that does not say so (a rock, a house, a rail), a
// trigger, or the car's own chassis. Surfaces that move or are switched off are followed.
#include <btBulletDynamicsCommon.h>

#include "physics_fixture.h"

namespace velmora::engine::physics::testing {
namespace {

class WheelRayTest : public PhysicsTest {
 protected:
  GameObject& still(const std::string& name, glm::vec3 position, ColliderDefinition def) {
    GameObject& o = world.createObject(name);
    o.transform().setPosition(position);
    o.addComponent<BoxCollider>(glm::vec3(4.0f), def);
    return o;
  }
  // The height a wheel's ray straight down at x finds, or -100 for nothing.
  float standsAt(float x, const btCollisionObject& self) const {
    const auto hit = physics.castWheelRay({x, 8.0f, 0.0f}, {x, -8.0f, 0.0f}, self);
    return hit ? hit->point.y : -100.0f;
  }
};

TEST_F(WheelRayTest, SeesTheGroundTheTrackAndBodiesOnly) {
  ground(400.0f);
  const ColliderDefinition track{.wheelsStandOnIt = true};
  still("Track", {20, 0, 0}, track);                                        // top at 2
  still("Rock", {40, 0, 0}, {});                                            // scenery: not stood on
  still("Gate", {60, 0, 0}, {.isTrigger = true, .wheelsStandOnIt = true});  // triggers never
  box("Crate", {80, 1, 0}, glm::vec3(2.0f), floating());                    // a body: top at 2
  GameObject& car = box("Car", {100, 1, 0}, glm::vec3(2.0f), floating());   // the ray's own car
  GameObject& moved = still("Moved", {120, 0, 0}, track);
  GameObject& off = still("Off", {160, 0, 0}, track);
  steps(2);
  place(moved, {140, 0, 0}, {1, 0, 0, 0});
  off.setActive(false);
  steps(1);
  const btCollisionObject& self = *car.getComponent<RigidBody>()->bulletBody();
  struct Case {
    const char* what;
    float x;
    float height;
  };
  const Case cases[] = {
      {"ground", 0, 0},
      {"a track piece", 20, 2},
      {"scenery beside the track", 40, 0},
      {"a trigger", 60, 0},
      {"another body", 80, 2},
      {"its own chassis", 100, 0},
      {"where a piece was", 120, 0},
      {"where it was moved", 140, 2},
      {"a piece switched off", 160, 0},
  };
  for (const Case& c : cases) EXPECT_NEAR(standsAt(c.x, self), c.height, 0.05f) << c.what;
  EXPECT_EQ(standsAt(500.0f, self), -100.0f) << "off the ground: nothing";
}

}  // namespace
}  // namespace velmora::engine::physics::testing
