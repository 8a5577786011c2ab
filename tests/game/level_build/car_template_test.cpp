// The 18 car templates: each builds a paintable car that drives, and a bad file keeps the
// numbering intact.
#include <filesystem>
#include <fstream>

#include "engine/physics/collider.h"
#include "engine/render/components.h"
#include "level_build_fixture.h"

namespace velmora::game::level::testing {
namespace {

class CarTemplates : public LevelWorldTest {
 protected:
  void SetUp() override { physics::addFlatGround(world.createObject("Ground"), 200.0f); }
};

engine::render::SharedMaterial paintOf(const core::GameObject& car) {
  const core::GameObject* body = car.findChild(kCarBodyObjectName);
  const auto* r = body ? body->getComponent<engine::render::MeshRenderer>() : nullptr;
  return r ? r->material : nullptr;
}

// Side by side on flat ground, full throttle for 3 s: every car gets going straight ahead.
TEST_F(CarTemplates, EveryCarBuildsAndDrivesForwardUnderFullThrottle) {
  const std::vector<core::Template> templates = loadCarTemplates(VELMORA_TEST_ASSETS_DIR);
  ASSERT_EQ(templates.size(), static_cast<std::size_t>(kCarCount));
  std::vector<vehicle::CarController*> cars;
  for (int n = 0; n < kCarCount; ++n) {
    // 5 m apart across the ground, facing +Z.
    core::GameObject& o =
        world.instantiate(templates[static_cast<std::size_t>(n)], {5.0f * (n - kCarCount / 2), 0.8f, -60.0f});
    auto* c = o.getComponent<vehicle::CarController>();
    ASSERT_TRUE(c) << templates[static_cast<std::size_t>(n)].name;
    ASSERT_TRUE(paintOf(o)) << "car " << n << " has no paintable body";
    EXPECT_EQ(paintOf(o)->name, "Body");
    EXPECT_TRUE(o.getComponent<engine::render::BlobShadow>());
    c->setDriverInput({.throttle = 1.0f});
    cars.push_back(c);
  }
  seconds(3.0f);
  for (int n = 0; n < kCarCount; ++n) {
    const vehicle::CarController& c = *cars[static_cast<std::size_t>(n)];
    const glm::vec3 p = c.transform().position();
    EXPECT_EQ(c.wheelsOnGround(), vehicle::kWheelCount) << "car " << n;
    // The slowest car (car 0: 1.5 m/s^2 of pull) covers about 7 m in 3 s; the drift limit is a lane.
    EXPECT_GT(p.z + 60.0f, 5.0f) << "car " << n;
    EXPECT_GT(c.forwardSpeedMetresPerSecond(), 3.0f) << "car " << n;
    EXPECT_LT(std::abs(p.x - 5.0f * (n - kCarCount / 2)), 1.5f) << "car " << n << " veers";
    EXPECT_GT(c.transform().up().y, 0.95f) << "car " << n << " tips";
  }
}

// Two cars of one template: painting one in the garage must leave the other as it was.
TEST_F(CarTemplates, EachCarInstanceHasItsOwnPaint) {
  const core::Template tpl = carTemplate(carData(3), 3);
  core::GameObject& a = world.instantiate(tpl, {0, 0.8f, 0});
  core::GameObject& b = world.instantiate(tpl, {5, 0.8f, 0});
  ASSERT_TRUE(paintOf(a) && paintOf(b));
  EXPECT_NE(paintOf(a), paintOf(b));
  // Every painted part of a car shares its one material.
  int painted = 0;
  for (const auto* r : a.getComponentsInChildren<engine::render::MeshRenderer>())
    painted += r->material == paintOf(a) ? 1 : 0;
  EXPECT_GE(painted, 2);
}

// The rim is a single disc: on both sides of the car it must face away from the body, and far
// wheels have a simpler shape to swap in.
TEST_F(CarTemplates, RimsFaceOutwardsOnBothSides) {
  core::GameObject& car = world.instantiate(carTemplate(carData(5), 5), {0, 0.8f, 0});
  world.runFrame(0.0);
  int rims = 0;
  for (const auto* r : car.getComponentsInChildren<engine::render::MeshRenderer>()) {
    if (r->gameObject().name() != "Rim") continue;
    ++rims;
    const glm::mat4 m = r->transform().localToWorldMatrix();
    const glm::vec3 centre(m[3]);
    const glm::vec3 facing = glm::normalize(glm::vec3(m * glm::vec4(0, 1, 0, 0)));
    const glm::vec3 out = glm::normalize(glm::vec3(centre.x - car.transform().position().x, 0, 0));
    EXPECT_GT(glm::dot(facing, out), 0.99f) << "a rim faces into the car";
    EXPECT_FALSE(r->farShapes.empty());
  }
  EXPECT_EQ(rims, vehicle::kWheelCount);
}

// Far off, a car is drawn with fewer triangles: its details under a pixel there are left out, and
// its wheels take fewer sides, nearest shape first.
TEST_F(CarTemplates, FarCarsAreDrawnWithFewerTriangles) {
  core::GameObject& car = world.instantiate(carTemplate(carData(7), 7), {0, 0.8f, 0});
  int simplified = 0;
  for (const auto* r : car.getComponentsInChildren<engine::render::MeshRenderer>()) {
    float before = 0.0f;
    std::size_t triangles = r->mesh->triangleCount();
    for (const engine::render::FarShape& f : r->farShapes) {
      EXPECT_GT(f.metres, before) << r->gameObject().name() << ": nearest first";
      ASSERT_TRUE(f.mesh);
      EXPECT_LT(f.mesh->triangleCount(), triangles) << r->gameObject().name();
      EXPECT_EQ(r->shapeAt(f.metres + 0.1f), f.mesh);
      before = f.metres;
      triangles = f.mesh->triangleCount();
    }
    EXPECT_EQ(r->shapeAt(0.0f), r->mesh);
    simplified += r->farShapes.empty() ? 0 : 1;
  }
  // Four tyres and rims, the roof panel and the trim at least.
  EXPECT_GE(simplified, 10);
}

TEST_F(CarTemplates, ABadCarFileIsReplacedByCarZero) {
  const auto dir = std::filesystem::temp_directory_path() / ("velmora_bad_car_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "cars");
  for (int n = 0; n < kCarCount; ++n)
    std::filesystem::copy_file(carPath(VELMORA_TEST_ASSETS_DIR, n), carPath(dir, n),
                               std::filesystem::copy_options::overwrite_existing);
  std::ofstream(carPath(dir, 5)) << "{ \"name\": 5 }";
  const std::vector<core::Template> templates = loadCarTemplates(dir);
  std::filesystem::remove_all(dir);
  ASSERT_EQ(templates.size(), static_cast<std::size_t>(kCarCount));
  EXPECT_EQ(templates[5].name, "Car00");
  EXPECT_EQ(templates[4].name, "Car04");
  EXPECT_EQ(templates[6].name, "Car06");
}

}  // namespace
}  // namespace velmora::game::level::testing
