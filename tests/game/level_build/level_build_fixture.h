#pragma once
// A headless world with real Bullet physics for building the shipped levels and driving cars on
// them: the car records the zones it enters, as the player car's code would see them.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics_world.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/player_input.h"
#include "game/level/builders/car_template.h"
#include "game/level/builders/track_builder.h"
#include "game/level/data/car_data.h"
#include "game/level/data/level_data.h"

namespace velmora::game::level::testing {

namespace core = engine::core;
namespace physics = engine::physics;
namespace vehicle = engine::vehicle;

// On the car: every trigger it enters, by tag, with the game time.
class ZoneProbe : public core::Component {
  VELMORA_COMPONENT(ZoneProbe)
 public:
  struct Entry {
    std::string tag;
    std::string name;
    double time;
  };
  std::vector<Entry> entered;
  void onTriggerEnter(core::GameObject& other) override {
    entered.push_back({other.tag(), other.name(), world().time().time});
  }
  int count(const std::string& tag) const {
    int n = 0;
    for (const Entry& e : entered) n += e.tag == tag ? 1 : 0;
    return n;
  }
};

class LevelWorldTest : public ::testing::Test {
 protected:
  // Before the world, so the world's objects leave the physics world before it goes.
  physics::PhysicsWorld physics;
  vehicle::PlayerInput input;
  core::World world{VELMORA_TEST_ASSETS_DIR};

  LevelWorldTest() {
    core::setConsoleLogging(false);
    physics::resetLayerCollisions();
    world.addSystem(&physics);
    world.provide<physics::PhysicsWorld>(&physics);
    world.provide<vehicle::PlayerInput>(&input);
  }

  static LevelData levelData(int n) {
    auto r = loadLevel(stuntLevelPath(VELMORA_TEST_ASSETS_DIR, n));
    EXPECT_TRUE(r) << r.error;
    return r ? *r : LevelData{};
  }
  static CarData carData(int n) {
    auto r = loadCar(carPath(VELMORA_TEST_ASSETS_DIR, n));
    EXPECT_TRUE(r) << r.error;
    return r ? *r : CarData{};
  }

  StuntTrack build(const LevelData& data) {
    core::GameObject& root = world.createObject("Level");
    return buildStuntLevel(world, data, root);
  }

  // A car of that number at an object's pose, with a probe for the zones it enters.
  vehicle::CarController& carAt(int carNumber, const core::GameObject& at) {
    core::Template tpl = carTemplate(carData(carNumber), carNumber);
    core::GameObject& o = world.instantiate(tpl, at.transform().position(), at.transform().rotation());
    o.setTag("Player");
    o.addComponent<ZoneProbe>();
    return *o.getComponent<vehicle::CarController>();
  }

  void seconds(float s) {
    const int frames = core::Time::headlessFrames(s);
    for (int i = 0; i < frames; ++i) world.runFrame();
  }
};

}  // namespace velmora::game::level::testing
