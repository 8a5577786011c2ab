#pragma once
// A headless world with real Bullet physics, flat ground made of triangles and cars on it.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/vehicle/ai_car_controller.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/player_input.h"

namespace velmora::engine::vehicle::testing {

using core::GameObject;

class VehicleTest : public ::testing::Test {
 protected:
  // Before the world, so the world's objects leave the physics world before it goes.
  physics::PhysicsWorld physics;
  PlayerInput input;
  core::World world;

  VehicleTest() {
    core::setConsoleLogging(false);
    physics::resetLayerCollisions();
    world.addSystem(&physics);
    world.provide<physics::PhysicsWorld>(&physics);
    world.provide<PlayerInput>(&input);
  }

  // Square ground of 200 m triangles, the size that keeps the wheel rays exact.
  GameObject& ground(float sizeMetres = 400.0f) {
    GameObject& g = world.createObject("Ground");
    physics::addFlatGround(g, sizeMetres, std::max(1, static_cast<int>(sizeMetres / 200.0f)));
    return g;
  }

  CarController& car(const std::string& name, glm::vec3 position, float headingDegrees = 0.0f,
                     const CarDefinition& def = {}) {
    GameObject& o = world.createObject(name);
    o.transform().setPosition(position);
    o.transform().setRotation(core::Transform::fromEuler({0.0f, headingDegrees, 0.0f}));
    return addCar(o, def);
  }

  // Waypoints on an ellipse around centre, driven anticlockwise seen from above.
  GameObject& loop(const std::string& name, glm::vec3 centre, float radiusX, float radiusZ, int count) {
    GameObject& parent = world.createObject(name);
    for (int i = 0; i < count; ++i) {
      const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
      GameObject& p = world.createObject(name + std::to_string(i), &parent);
      p.transform().setPosition(centre + glm::vec3(radiusX * std::cos(a), 0.0f, radiusZ * std::sin(a)));
      // Facing along the loop.
      const glm::vec3 along(-radiusX * std::sin(a), 0.0f, radiusZ * std::cos(a));
      p.transform().setRotation(core::Transform::fromEuler({0.0f, glm::degrees(std::atan2(along.x, along.z)), 0.0f}));
    }
    return parent;
  }

  void seconds(float s) {
    const int frames = core::Time::headlessFrames(s);
    for (int i = 0; i < frames; ++i) world.runFrame();
  }

  // Runs until pred holds or the time is up; returns the game time it took, or -1.
  template <typename Pred>
  double runUntil(float maxSeconds, Pred pred) {
    const double t0 = world.time().time;
    const int frames = static_cast<int>(std::lround(maxSeconds * 50.0f));
    for (int i = 0; i < frames; ++i) {
      world.runFrame();
      if (pred()) return world.time().time - t0;
    }
    return -1.0;
  }
};

inline float headingDegreesOf(const core::Transform& t) {
  const glm::vec3 f = t.forward();
  return glm::degrees(std::atan2(f.x, f.z));
}

}  // namespace velmora::engine::vehicle::testing
