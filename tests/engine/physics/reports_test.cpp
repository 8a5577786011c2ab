// Trigger and contact reports: what the game's zones and damage rules hear from the physics.
#include "physics_fixture.h"

namespace velmora::engine::physics::testing {
namespace {

class TriggerTest : public PhysicsTest {
 protected:
  // A body flying along +X through a 2 m zone at the origin, with recorders on both sides.
  GameObject& flyer(const std::string& name) {
    GameObject& o = box(name, {-4.0f, 0.0f, 0.0f}, glm::vec3(0.5f), floating());
    o.addComponent<Recorder>();
    return o;
  }
  GameObject& passZone() {
    GameObject& z = zone("Zone", {0.0f, 0.0f, 0.0f}, glm::vec3(2.0f));
    z.addComponent<Recorder>();
    return z;
  }
};

TEST_F(TriggerTest, OnePassGivesOneEnterAndOneExitToBothSides) {
  GameObject& z = passZone();
  GameObject& car = flyer("Car");
  // Several colliders overlapping the zone at once still make one entry.
  GameObject& bumper = world.createObject("Bumper", &car);
  bumper.transform().setLocalPosition({0.3f, 0.0f, 0.0f});
  bumper.addComponent<BoxCollider>(glm::vec3(0.4f));
  car.addComponent<SphereCollider>(0.3f);
  steps(1);
  car.getComponent<RigidBody>()->setVelocity({5.0f, 0.0f, 0.0f});
  steps(100);  // 10 m at 5 m/s: through the zone and out

  auto* zr = z.getComponent<Recorder>();
  auto* cr = car.getComponent<Recorder>();
  ASSERT_EQ(zr->reports.size(), 2u);
  EXPECT_EQ(zr->reports[0].what, "enter");
  EXPECT_EQ(zr->reports[0].other, "Car");
  EXPECT_EQ(zr->reports[1].what, "exit");
  ASSERT_EQ(cr->reports.size(), 2u);
  EXPECT_EQ(cr->reports[0].what, "enter");
  EXPECT_EQ(cr->reports[0].other, "Zone");
  EXPECT_EQ(cr->reports[1].what, "exit");
  // A trigger never pushes.
  EXPECT_NEAR(car.getComponent<RigidBody>()->velocity().x, 5.0f, 1e-4f);
}

// A turned zone's box counts, not the box around it: a body beside a diagonal strip sits inside
// the strip's bounding box yet outside the strip, and hears nothing.
TEST_F(TriggerTest, TurnedZonesCountOnlyRealOverlap) {
  struct Case {
    const char* where;
    glm::vec3 position;
    float bodyYawDegrees;
    bool inside;
  };
  const Case cases[] = {
      {"on the strip", {1.2f, 0.0f, 1.2f}, 0.0f, true},
      {"beside the strip, inside its bounding box", {1.2f, 0.0f, -1.2f}, 0.0f, false},
      // 0.85 m off the strip's middle line; corner first the two reach 0.25 + 0.35 m.
      {"a corner towards the strip's side, apart", {0.6f, 0.0f, -0.6f}, 0.0f, false},
      // 0.57 m off: the corner reaches in, a face (0.25 + 0.25 m) would not.
      {"a corner towards the strip's side, in", {0.4f, 0.0f, -0.4f}, 0.0f, true},
      {"a face towards the strip's side, apart", {0.4f, 0.0f, -0.4f}, 45.0f, false},
  };
  for (const Case& c : cases) {
    GameObject& z = zone("Strip", {0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 4.0f});
    z.transform().setEulerAngles({0.0f, 45.0f, 0.0f});
    z.addComponent<Recorder>();
    GameObject& body = box("Body", c.position, glm::vec3(0.5f), floating());
    body.transform().setEulerAngles({0.0f, c.bodyYawDegrees, 0.0f});
    steps(2);
    EXPECT_EQ(z.getComponent<Recorder>()->count("enter"), c.inside ? 1 : 0) << c.where;
    world.destroy(z);
    world.destroy(body);
    steps(1);
  }
}

TEST_F(TriggerTest, LeavingTheWorldReportsTheExitAtOnce) {
  struct Case {
    const char* how;
    void (*leave)(core::World&, GameObject&);
  };
  const Case cases[] = {
      {"deactivated", [](core::World&, GameObject& o) { o.setActive(false); }},
      {"destroyed", [](core::World& w, GameObject& o) { w.destroyImmediate(o); }},
      {"body disabled", [](core::World&, GameObject& o) { o.getComponent<RigidBody>()->setEnabled(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    GameObject& z =
        zone(std::string("Zone ") + c.how, {0.0f, 0.0f, 20.0f * static_cast<float>(&c - cases)}, glm::vec3(2.0f));
    auto& zr = z.addComponent<Recorder>();
    GameObject& car = box("Car", z.transform().position(), glm::vec3(0.5f), floating());
    steps(1);
    ASSERT_EQ(zr.count("enter"), 1);
    c.leave(world, car);
    EXPECT_EQ(zr.count("exit"), 1);
    steps(2);
    // The body disabled alone leaves its collider behind as scenery, which is not a new entry.
    EXPECT_EQ(zr.count("enter"), 1);
    EXPECT_EQ(zr.count("exit"), 1);
  }
}

TEST_F(TriggerTest, PlacedObjectsReportAtTheNextStepAsInPlay) {
  GameObject& z = passZone();
  GameObject& car = flyer("Car");
  steps(1);
  auto* zr = z.getComponent<Recorder>();
  place(car, {0.0f, 0.0f, 0.0f}, glm::quat(1, 0, 0, 0));
  EXPECT_EQ(zr->count("enter"), 0) << "nothing is reported before the step";
  steps(1);
  EXPECT_EQ(zr->count("enter"), 1);
  place(car, {0.0f, 30.0f, 0.0f}, glm::quat(1, 0, 0, 0));
  steps(1);
  EXPECT_EQ(zr->count("exit"), 1);
}

TEST_F(TriggerTest, ZonesMovedByCodeCarryTheirTrigger) {
  GameObject& z = passZone();
  GameObject& car = flyer("Car");
  steps(1);
  z.transform().setPosition(car.transform().position());
  steps(1);
  EXPECT_EQ(z.getComponent<Recorder>()->count("enter"), 1);
}

class ContactTest : public PhysicsTest {};

// Switches the other side off and removes itself on the first touch.
class Remover : public core::Component {
  VELMORA_COMPONENT(Remover)
 public:
  void onCollisionEnter(const core::Collision& c) override {
    if (c.other) c.other->setActive(false);
    gameObject().world().destroy(gameObject());
  }
};

// The derby hurts a car above 6 m/s and the player's car above 2 m/s: the speed a pair meets
// at must come out as it was just before the hit, not after the solver slowed them.
TEST_F(ContactTest, MeetingSpeedIsReportedAsItWas) {
  const float speeds[] = {6.0f, 6.01f, 2.0f, 2.01f};
  float z = 0.0f;
  for (float speed : speeds) {
    SCOPED_TRACE(speed);
    GameObject& a = box("A", {0.0f, 0.0f, z}, glm::vec3(1.0f), floating(1200.0f));
    GameObject& b = box("B", {1.5f, 0.0f, z}, glm::vec3(1.0f), floating(1000.0f));
    z += 10.0f;
    auto& ra = a.addComponent<Recorder>();
    auto& rb = b.addComponent<Recorder>();
    steps(1);
    a.getComponent<RigidBody>()->setVelocity({speed, 0.0f, 0.0f});
    steps(40);
    const Report* start = ra.first("start");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->other, "B");
    EXPECT_NEAR(glm::length(start->relativeVelocity), speed, speed * 0.01f);
    EXPECT_LT(start->relativeVelocity.x, 0.0f) << "other minus this";
    ASSERT_FALSE(start->contacts.empty());
    EXPECT_NEAR(start->contacts[0].point.x, 1.0f, 0.15f) << "where the faces meet";
    EXPECT_LT(start->contacts[0].normal.x, -0.9f) << "from B towards A";
    const Report* startB = rb.first("start");
    ASSERT_NE(startB, nullptr);
    EXPECT_NEAR(glm::length(startB->relativeVelocity), speed, speed * 0.01f);
    EXPECT_GT(startB->contacts[0].normal.x, 0.9f);
    world.destroyImmediate(a);
    world.destroyImmediate(b);
  }
}

TEST_F(ContactTest, RestingBodyStartsStaysEveryStepAndEndsOnceLifted) {
  ground();
  GameObject& crate = box("Crate", {0.0f, 0.6f, 0.0f});
  auto& r = crate.addComponent<Recorder>();
  steps(50);
  EXPECT_EQ(r.count("start"), 1);
  EXPECT_GE(r.count("stay"), 40) << "every step while touching";
  EXPECT_EQ(r.count("end"), 0);
  EXPECT_EQ(r.first("start")->other, "Ground");
  EXPECT_GT(r.first("stay")->contacts.at(0).normal.y, 0.9f) << "the ground pushes up";
  const int staysBefore = r.count("stay");
  place(crate, {0.0f, 5.0f, 0.0f}, glm::quat(1, 0, 0, 0));
  steps(1);
  EXPECT_EQ(r.count("end"), 1);
  EXPECT_EQ(r.count("stay"), staysBefore);
}

TEST_F(ContactTest, HandlersMayRemoveObjectsDuringReports) {
  // On the first touch A switches B off and removes itself, in the middle of the step's
  // reports; B may have heard the start first, but switched off it hears nothing more.
  core::Ref<GameObject> a = &box("A", {0.0f, 0.0f, 0.0f}, glm::vec3(1.0f), floating());
  a->addComponent<Remover>();
  core::Ref<GameObject> b = &box("B", {1.5f, 0.0f, 0.0f}, glm::vec3(1.0f), floating());
  auto& heard = b->addComponent<Recorder>();
  steps(1);
  a->getComponent<RigidBody>()->setVelocity({5.0f, 0.0f, 0.0f});
  steps(20);
  EXPECT_FALSE(a);
  ASSERT_TRUE(b);
  EXPECT_FALSE(b->activeInHierarchy());
  EXPECT_LE(heard.count("start"), 1);
  EXPECT_EQ(heard.count("stay"), 0);
  EXPECT_EQ(heard.count("end"), 0);
  EXPECT_EQ(physics.bodyCount(), 0);
}

// A zone that shrinks (the online arena's closing box) leaves a body it no longer covers: one
// exit, and nothing while it merely changes size around the body.
class ShrinkingZoneTest : public PhysicsTest {};

TEST_F(ShrinkingZoneTest, AZoneShrinkingPastAStillBodyGivesOneExit) {
  GameObject& z = zone("Zone", {0.0f, 0.0f, 0.0f}, glm::vec3(1.0f));
  z.transform().setLocalScale({20.0f, 4.0f, 20.0f});
  z.addComponent<Recorder>();
  GameObject& car = box("Car", {6.0f, 0.0f, 0.0f}, glm::vec3(0.5f), floating());
  car.addComponent<Recorder>();
  steps(2);
  auto* cr = car.getComponent<Recorder>();
  ASSERT_EQ(cr->reports.size(), 1u);
  EXPECT_EQ(cr->reports[0].what, "enter");
  for (float width = 20.0f; width > 14.0f; width -= 0.5f) {
    z.transform().setLocalScale({width, 4.0f, width});
    steps(1);
  }
  EXPECT_EQ(cr->reports.size(), 1u) << "still inside: no exit and enter while the zone resizes";
  for (float width = 14.0f; width > 8.0f; width -= 0.5f) {
    z.transform().setLocalScale({width, 4.0f, width});
    steps(1);
  }
  ASSERT_EQ(cr->reports.size(), 2u);
  EXPECT_EQ(cr->reports[1].what, "exit");
}

}  // namespace
}  // namespace velmora::engine::physics::testing
