/*
 * Runs engine objects against a physics world for each test and records what the physics tells
 * them. The fixture joins the two worlds, offers builders for ground, bodies and trigger zones,
 * and advances both with whole frames. A recorder added to an object turns trigger and collision
 * callbacks into one ordered list, which tests count or search afterwards.
 */
#pragma once
// A headless world with real Bullet physics, and a component that records what it is told.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace velmora::engine::physics::testing {

using core::GameObject;

struct Report {
  std::string what;   // "enter", "exit", "start", "stay", "end"
  std::string other;  // the other object's name
  // The other body's velocity minus this one's, from before the hit; left at zero for trigger
  // reports.
  glm::vec3 relativeVelocity{0.0f};
  std::vector<core::ContactPoint> contacts;
};

class Recorder : public core::Component {
  VELMORA_COMPONENT(Recorder)
 public:
  std::vector<Report> reports;
  int count(const std::string& what) const {
    int n = 0;
    for (const Report& r : reports) n += r.what == what ? 1 : 0;
    return n;
  }
  // Null when nothing matches. The pointer goes into the vector, so a later report may invalidate
  // it; read it before stepping on.
  const Report* first(const std::string& what) const {
    for (const Report& r : reports)
      if (r.what == what) return &r;
    return nullptr;
  }
  void onTriggerEnter(GameObject& other) override { reports.push_back({"enter", other.name(), {}, {}}); }
  void onTriggerExit(GameObject& other) override { reports.push_back({"exit", other.name(), {}, {}}); }
  void onCollisionEnter(const core::Collision& c) override { add("start", c); }
  void onCollisionStay(const core::Collision& c) override { add("stay", c); }
  void onCollisionExit(const core::Collision& c) override { add("end", c); }

 private:
  void add(const char* what, const core::Collision& c) {
    // Names and contacts are copied, so a report stays readable after the other object is gone.
    reports.push_back({what, c.other ? c.other->name() : "", c.relativeVelocity, c.contacts});
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  // Declared before the world, so the world's objects leave the physics world before it goes.
  PhysicsWorld physics;
  core::World world;

  PhysicsTest() {
    core::setConsoleLogging(false);
    // Layer switches outlive a physics world, so they are reset both here and in the destructor,
    // to neither inherit nor leave changes.
    resetLayerCollisions();
    // The engine world gets plain pointers to a member of this fixture; it does not own the
    // physics.
    world.addSystem(&physics);
    world.provide<PhysicsWorld>(&physics);
  }
  ~PhysicsTest() override { resetLayerCollisions(); }

  GameObject& ground(float sizeMetres = 100.0f) {
    GameObject& g = world.createObject("Ground");
    addFlatGround(g, sizeMetres);
    return g;
  }

  GameObject& box(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(1.0f),
                  BodyDefinition body = {}) {
    GameObject& o = world.createObject(name);
    o.transform().setPosition(position);
    o.addComponent<RigidBody>(body);
    o.addComponent<BoxCollider>(size);
    return o;
  }

  // A zone has no rigid body: it is a trigger collider that stays where its transform puts it.
  GameObject& zone(const std::string& name, glm::vec3 position, glm::vec3 size) {
    GameObject& o = world.createObject(name);
    o.transform().setPosition(position);
    o.addComponent<BoxCollider>(size, ColliderDefinition{.isTrigger = true});
    return o;
  }

  // At normal time scale each frame is 0.02 s with one physics step, so 50 steps make a second.
  void steps(int n) {
    for (int i = 0; i < n; ++i) world.runFrame();
  }
};

inline BodyDefinition floating(float massKg = 1.0f) { return {.massKg = massKg, .useGravity = false}; }

}  // namespace velmora::engine::physics::testing
