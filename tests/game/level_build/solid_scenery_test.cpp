// The dressing pushes back: a car that hits a guard rail at a slant is turned back along it,
// slower, on its own side; one that drives into a building stops at its wall. Both are solids on
// the scenery's own layer, kept apart from the ground a wheel stands on. Tight bends are marked by
// chevrons.
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/components.h"
#include "game/level/builders/scenery.h"
#include "level_build_fixture.h"

namespace velmora::game::level::testing {
namespace {

using SolidScenery = LevelWorldTest;

float headingDegrees(const core::Transform& t) {
  const glm::vec3 f = t.forward();
  return glm::degrees(std::atan2(f.x, f.z));
}

// A straight rail along x = 5 on flat ground, from z = -100 to z = 200.
void railAtFive(core::World& world) {
  core::GameObject& ground = world.createObject("Ground");
  physics::addFlatGround(ground, 1200.0f, 6);
  core::GameObject& root = world.createObject("Dressing");
  TrackDressing dressing(world, root);
  std::vector<EdgeSample> edge;
  for (float z = -100.0f; z <= 200.0f; z += 2.0f)
    edge.push_back({{5.0f, 0.0f, z}, {-1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}});
  dressing.guardRail(edge);
  dressing.finish();
}

TEST_F(SolidScenery, ARailTurnsACarBackAlongItSlower) {
  railAtFive(world);
  // 60 km/h at 20 degrees towards the rail, 8 m short of it.
  core::GameObject& spawn = world.createObject("Spawn");
  spawn.transform().setPosition({-3.0f, 1.0f, 0.0f});
  spawn.transform().setRotation(core::Transform::fromEuler({0.0f, 20.0f, 0.0f}));
  vehicle::CarController& car = carAt(0, spawn);
  car.setPlayerControlled(true);
  seconds(0.5f);
  const float v = 60.0f / 3.6f;
  car.body()->setVelocity(car.transform().forward() * v);
  float fastest = 0.0f;
  for (int i = 0; i < 150; ++i) {
    world.runFrame();
    fastest = std::max(fastest, car.speedKmh());
  }
  const glm::vec3 p = car.transform().position();
  EXPECT_LT(p.x, 5.0f) << "the car stays on its side of the rail";
  EXPECT_GT(p.z, 10.0f) << "and goes on along it";
  EXPECT_LT(std::abs(headingDegrees(car.transform())), 12.0f) << "turned back along the rail";
  EXPECT_LT(car.speedKmh(), 0.9f * fastest) << "with a loss of speed";
  EXPECT_GT(car.speedKmh(), 15.0f) << "not stopped dead";
}

TEST_F(SolidScenery, TheDressingsSolidsLieOnTheirOwnLayer) {
  railAtFive(world);
  int solids = 0;
  for (const auto* c : world.findAll<physics::BoxCollider>()) {
    if (c->gameObject().name() != "Solid") continue;
    ++solids;
    EXPECT_EQ(c->gameObject().layer(), kSolidSceneryLayer);
  }
  EXPECT_GT(solids, 0);
}

// Level 1 built whole: its trunks, rocks and buildings near the track are solid, and a car
// driven at a building's wall stops there.
TEST_F(SolidScenery, ACarStopsAtABuilding) {
  const StuntTrack t = build(levelData(1));
  (void)t;
  const physics::BoxCollider* house = nullptr;
  for (const auto* c : world.findAll<physics::BoxCollider>())
    if (c->gameObject().name() == "Solid" && c->sizeMetres().x > 6.0f && c->sizeMetres().y > 3.0f) house = c;
  ASSERT_NE(house, nullptr) << "no building solid on level 1";
  const core::Transform& h = house->transform();
  // 25 m out from the wall's middle, facing it, at 50 km/h.
  const glm::vec3 out = h.rotation() * glm::vec3(0.0f, 0.0f, -1.0f);
  const glm::vec3 wall = h.position() + out * (house->sizeMetres().z / 2);
  core::GameObject& spawn = world.createObject("Spawn");
  spawn.transform().setPosition(glm::vec3(wall.x, wall.y - house->sizeMetres().y / 2 + 1.0f, wall.z) + out * 25.0f);
  spawn.transform().setRotation(glm::quatLookAtLH(-out, glm::vec3(0, 1, 0)));
  vehicle::CarController& car = carAt(0, spawn);
  seconds(0.5f);
  car.body()->setVelocity(-out * (50.0f / 3.6f));
  seconds(3.0f);
  const float beyond = glm::dot(car.transform().position() - wall, -out);
  EXPECT_LT(beyond, 0.5f) << "the car went " << beyond << " m into the building";
  EXPECT_LT(car.speedKmh(), 10.0f);
}

}  // namespace
}  // namespace velmora::game::level::testing

namespace velmora::game::level::testing {
namespace {

// Level 1's first bend (45 m, to the right from z = 208) is marked with chevron boards behind its
// outer (left) edge where it starts; the long straight before it has none.
TEST_F(SolidScenery, ChevronBoardsMarkTheStartOfATightBend) {
  build(levelData(1));
  const engine::render::MeshRenderer* boards = nullptr;
  for (const auto* r : world.findAll<engine::render::MeshRenderer>())
    if (r->gameObject().name() == "Chevron boards") boards = r;
  ASSERT_NE(boards, nullptr);
  int nearBend = 0;
  for (const auto& v : boards->mesh->vertices) {
    const glm::vec3 p = v.position;
    EXPECT_FALSE(p.z < 200.0f) << "a board on the straight at z " << p.z;
    if (p.z >= 205.0f && p.z < 245.0f && p.x < 6.0f) ++nearBend;
  }
  EXPECT_GE(nearBend, 4 * 4) << "at least four boards where the first bend starts";
}

}  // namespace
}  // namespace velmora::game::level::testing
