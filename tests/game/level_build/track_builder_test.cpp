// Every shipped level built into a physics world: the zones the player car reacts to, and a car
// standing on the track wherever the game puts one.
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/components.h"
#include "engine/render/material.h"
#include "engine/vehicle/road_line.h"
#include "game/level/builders/shadows_on_track.h"
#include "game/level/data/race_level_data.h"
#include "game/level/player/camera_angle_change.h"
#include "game/level/player/number_coin.h"
#include "level_build_fixture.h"

namespace velmora::game::level::testing {
namespace {

class TrackBuild : public LevelWorldTest, public ::testing::WithParamInterface<int> {};

const physics::Collider* colliderOf(const core::GameObject& o) { return o.getComponent<physics::Collider>(); }

TEST_P(TrackBuild, ZonesCarryTheirTagsAndValues) {
  const LevelData data = levelData(GetParam());
  const StuntTrack t = build(data);

  ASSERT_EQ(t.pieces.size(), data.pieces.size());
  for (const core::GameObject* p : t.pieces) {
    const auto* r = p->getComponent<engine::render::MeshRenderer>();
    ASSERT_TRUE(r && r->mesh && r->isStatic) << p->name();
    EXPECT_GT(r->mesh->triangleCount(), 0u) << p->name();
    ASSERT_TRUE(colliderOf(*p)) << p->name();
    EXPECT_FALSE(colliderOf(*p)->isTrigger()) << p->name();
  }

  struct Zones {
    const char* tag;
    const std::vector<core::GameObject*>& objects;
    std::size_t expected;
  };
  const std::vector<core::GameObject*> finish{t.finish};
  for (const Zones& z :
       {Zones{"Coin", t.coins, data.coins.size()}, Zones{"collider", t.killZones, data.killZones.size()},
        Zones{"finish", finish, 1}, Zones{"Untagged", t.cameraZones, data.cameraZones.size()}}) {
    ASSERT_EQ(z.objects.size(), z.expected) << z.tag;
    for (const core::GameObject* o : z.objects) {
      EXPECT_EQ(o->tag(), z.tag) << o->name();
      ASSERT_TRUE(colliderOf(*o)) << o->name();
      EXPECT_TRUE(colliderOf(*o)->isTrigger()) << o->name();
    }
  }
  for (std::size_t i = 0; i < data.coins.size(); ++i) {
    const auto* n = t.coins[i]->getComponent<NumberCoin>();
    ASSERT_TRUE(n);
    EXPECT_EQ(n->number, data.coins[i].number);
  }
  for (std::size_t i = 0; i < data.cameraZones.size(); ++i) {
    const auto* c = t.cameraZones[i]->getComponent<CameraAngleChange>();
    ASSERT_TRUE(c);
    EXPECT_FLOAT_EQ(c->camAngle, data.cameraZones[i].camAngle);
    EXPECT_FLOAT_EQ(c->camDistance, data.cameraZones[i].camDistance);
    EXPECT_EQ(c->changeHeight, data.cameraZones[i].changeHeight);
  }

  ASSERT_EQ(t.checkpoints->transform().childCount(), static_cast<int>(data.checkpoints.size()));
  for (std::size_t i = 0; i < data.checkpoints.size(); ++i) {
    const glm::vec3 p = t.checkpoints->transform().child(static_cast<int>(i))->position();
    EXPECT_LT(glm::distance(p, data.checkpoints[i].position), 1e-3f) << "checkpoint " << i;
  }
  // The autopilot's line: every checkpoint in order (with points along the banked turns between
  // them), ending at the finish.
  const core::Transform& line = t.autopilotPath->transform();
  std::size_t next = 0;
  for (int i = 0; i < line.childCount(); ++i)
    if (next < data.checkpoints.size() &&
        glm::distance(line.child(i)->position(), data.checkpoints[next].position) < 1e-3f)
      ++next;
  EXPECT_EQ(next, data.checkpoints.size());
  ASSERT_GT(line.childCount(), 0);
  EXPECT_LT(glm::distance(line.child(line.childCount() - 1)->position(), data.finish.position), 1e-3f);
  EXPECT_EQ(t.introPath != nullptr, data.introPath.has_value());
  for (const core::GameObject* o : {t.spawnPoint, t.cameraPosition, t.finishCamera}) EXPECT_TRUE(o);
}

// The car placed at the spawn settles on all four wheels, and one placed at each checkpoint (the
// respawn points) stays there without dropping into a kill zone.
TEST_P(TrackBuild, CarsRestOnTheTrackAtSpawnAndEveryCheckpoint) {
  const LevelData data = levelData(GetParam());
  const StuntTrack t = build(data);
  vehicle::CarController& car = carAt(6, *t.spawnPoint);
  core::GameObject& o = car.gameObject();
  seconds(1.0f);
  for (int w = 0; w < vehicle::kWheelCount; ++w) EXPECT_TRUE(car.wheelTouches(w)) << "wheel " << w << " at the spawn";

  const auto& probe = *o.getComponent<ZoneProbe>();
  for (int i = 0; i < t.checkpoints->transform().childCount(); ++i) {
    const core::Transform& cp = *t.checkpoints->transform().child(i);
    physics::place(o, cp.position(), cp.rotation());
    const int killsBefore = probe.count("collider");
    seconds(2.0f);
    EXPECT_EQ(probe.count("collider"), killsBefore) << "checkpoint " << i << " drops the car into a kill zone";
    EXPECT_EQ(car.wheelsOnGround(), vehicle::kWheelCount) << "checkpoint " << i;
    EXPECT_LT(glm::distance(o.transform().position(), cp.position()), 2.0f)
        << "checkpoint " << i << " lets the car slide away";
  }
}

// A winner crosses the line at full speed and stands on the brakes: it stops on the run-off
// after the line, on the track's level, never off the end of the road.
TEST_P(TrackBuild, AWinnerBrakingAtTheLineStopsOnTheRunOff) {
  const LevelData data = levelData(GetParam());
  const StuntTrack t = build(data);
  vehicle::CarController& car = carAt(6, *t.finish);
  core::GameObject& o = car.gameObject();
  const glm::vec3 road = data.finish.position - glm::vec3(0.0f, data.finish.size.y / 2, 0.0f);
  physics::place(o, road + glm::vec3(0.0f, 0.6f, 0.0f), t.finish->transform().rotation());
  seconds(0.5f);
  car.setAcceptsInput(false);
  car.setBrakeWithoutInput(1.0f);
  o.getComponent<physics::RigidBody>()->setVelocity(t.finish->transform().forward() * (120.0f / 3.6f));
  seconds(8.0f);
  EXPECT_LT(car.speedKmh(), 1.0f) << "the car stands";
  EXPECT_GT(o.transform().position().y, road.y - 1.0f) << "on the road, not below it";
  EXPECT_LT(glm::distance(o.transform().position(), road), 100.0f);
}

std::string levelName(const ::testing::TestParamInfo<int>& level) { return "Level" + std::to_string(level.param); }
// The dressing is there and cheap: kerbs, trees and the land to the horizon, and every static
// picture of the level (track, dressing, ground) in few enough materials that the renderer's
// merge of one draw per material leaves room under the frame's 60 draws for the car, the coins
// and the sky.
TEST_P(TrackBuild, IsDressedInAHandfulOfDraws) {
  const StuntTrack t = build(levelData(GetParam()));
  (void)t;
  std::set<const engine::render::Material*> materials;
  std::set<std::string> names;
  for (const auto* r : world.findAll<engine::render::MeshRenderer>()) {
    if (!r->isStatic) continue;
    materials.insert(r->material.get());
    names.insert(r->gameObject().name());
  }
  for (const char* dressing : {"Kerbs red", "Kerbs white", "Tree trunks", "Tree crowns", "Rocks", "Horizon ground"})
    EXPECT_TRUE(names.contains(dressing)) << dressing;
  EXPECT_LE(materials.size(), 30u);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, TrackBuild, ::testing::Range(1, stuntLevelCount(VELMORA_TEST_ASSETS_DIR) + 1),
                         levelName);

// The road's middle line (the autopilot's, the key steering guide's, the race places') goes round
// each turn once, through every checkpoint in order: a race lays a checkpoint every few metres
// round its bends, and the line once went round such a bend on its arc and then again on its
// checkpoints, so a car in the bend read as far along as the turn's second lap.
TEST_F(LevelWorldTest, TheRoadLineGoesRoundEveryTurnOnce) {
  std::vector<std::pair<std::string, LevelData>> levels;
  for (int n = 1; n <= stuntLevelCount(VELMORA_TEST_ASSETS_DIR); ++n)
    levels.emplace_back("stunt " + std::to_string(n), levelData(n));
  for (int n = 1; n <= raceLevelCount(VELMORA_TEST_ASSETS_DIR); ++n) {
    auto race = loadRaceLevel(raceLevelPath(VELMORA_TEST_ASSETS_DIR, n));
    ASSERT_TRUE(race) << race.error;
    levels.emplace_back("race " + std::to_string(n), trackLayout(*race));
  }
  for (const auto& [name, data] : levels) {
    SCOPED_TRACE(name);
    const StuntTrack t = build(data);
    const std::vector<glm::vec3> line = vehicle::linePoints(*t.autopilotPath);
    ASSERT_GE(line.size(), 2u);
    std::size_t next = 0;
    for (const glm::vec3& p : line)
      if (next < data.checkpoints.size() && glm::distance(p, data.checkpoints[next].position) < 1e-3f) ++next;
    EXPECT_EQ(next, data.checkpoints.size()) << "the checkpoints in order";
    // On the ground, no step of the line turns back on the one before it.
    auto ground = [](glm::vec3 v) { return glm::vec2(v.x, v.z); };
    for (std::size_t i = 2; i < line.size(); ++i) {
      const glm::vec2 before = ground(line[i - 1] - line[i - 2]), step = ground(line[i] - line[i - 1]);
      if (glm::length(before) < 1e-3f || glm::length(step) < 1e-3f) continue;
      EXPECT_GT(glm::dot(glm::normalize(before), glm::normalize(step)), 0.0f)
          << "the line turns back at point " << i - 1 << " (" << line[i - 1].x << ", " << line[i - 1].z << ")";
    }
  }
}

// A level file that does not load builds nothing and hands back the loader's message.
TEST_F(LevelWorldTest, ABadLevelFileIsRefusedWithTheLoadersMessage) {
  const auto dir = std::filesystem::temp_directory_path() / ("velmora_bad_level_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "levels");
  struct Case {
    const char* what;
    const char* text;
  };
  for (const Case& c : {Case{"broken JSON", "{ \"name\": "}, Case{"no pieces", "{ \"name\": \"x\" }"}}) {
    std::ofstream(dir / "levels" / "stunt_01.json") << c.text;
    core::GameObject& root = world.createObject("Level");
    const LoadResult<StuntTrack> r = loadStuntLevel(world, dir, 1, root);
    EXPECT_FALSE(r) << c.what;
    EXPECT_NE(r.error.find("stunt_01.json"), std::string::npos) << c.what << ": " << r.error;
    EXPECT_EQ(root.transform().childCount(), 0) << c.what;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace velmora::game::level::testing

namespace velmora::game::level::testing {
namespace {

// On level 1's banked turns the car's shadow lies on the tilted surface under it; lifted into the
// air it still falls on the track below, not a fixed height under the car. Only while the world
// is drawn: headless nobody sees a shadow, so no ray is cast for it.
TEST_F(LevelWorldTest, ShadowsLieOnTheSurfaceUnderTheCar) {
  world.setDrawn(true);
  const StuntTrack t = build(levelData(1));
  ASSERT_NE(t.pieces.front()->parent()->parent()->getComponent<ShadowsOnTrack>(), nullptr);
  // Checkpoint 5 stands on the second banked turn.
  vehicle::CarController& car = carAt(6, t.checkpoints->transform().child(5)->gameObject());
  seconds(0.5f);
  auto* shadow = car.gameObject().getComponent<engine::render::BlobShadow>();
  ASSERT_NE(shadow, nullptr);
  ASSERT_TRUE(shadow->hasSurface);
  const glm::vec3 p = car.transform().position();
  EXPECT_NEAR(shadow->surfacePoint.y, 20.0f, 0.6f) << "on the turn's surface";
  EXPECT_LT(glm::length(glm::vec2(shadow->surfacePoint.x - p.x, shadow->surfacePoint.z - p.z)), 0.1f);
  EXPECT_LT(shadow->surfaceNormal.y, 0.999f) << "tilted with the bank";
  physics::place(car.gameObject(), p + glm::vec3(0, 6, 0), car.transform().rotation());
  world.runFrame();
  EXPECT_NEAR(shadow->surfacePoint.y, 20.0f, 0.6f) << "a car in the air: the shadow stays on the track";
  world.setDrawn(false);
  shadow->hasSurface = false;
  world.runFrame();
  EXPECT_FALSE(shadow->hasSurface) << "headless: no ray for a shadow";
}

}  // namespace
}  // namespace velmora::game::level::testing
