/*
 * Lays out a closed driving ground in code and puts two cars on it, one led round a loop and one
 * hunting it. Registration hands the builder to the world's scene list, and the work happens when
 * the builder runs. The order matters: the loop comes before the player, whose start pose is read
 * from the first point and whose autopilot is given the loop. The player in turn comes before the
 * chaser and the camera, which both take it as their target.
 */
#include "game/scenes/test_arena.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/vehicle/ai_car_controller.h"
#include "engine/vehicle/autopilot.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/chase_camera.h"
#include "game/state/layers.h"

namespace velmora::game::scenes {

namespace core = engine::core;
namespace physics = engine::physics;
namespace vehicle = engine::vehicle;

namespace {

// 200 m of ground inside the walls: the largest piece Bullet's wheel rays stay exact on.
constexpr float kArenaSizeMetres = 200.0f;
// The loop: an ellipse of 12 points, wide enough for 60 km/h in its bends.
constexpr float kLoopRadiusXMetres = 60.0f;
constexpr float kLoopRadiusZMetres = 40.0f;
// One point every 30 degrees of the ellipse's angle, which is not an even spacing: about 21.5 m
// apart at the x ends, where the bend is tightest, and about 30.5 m beside the z ends.
constexpr int kLoopPoints = 12;
// The derby's car layers, so the arena also shows the layer switch working on the real cars.
constexpr int kPlayerLayer = state::kDerbyPlayerLayer;
constexpr int kOpponentLayer = state::kDerbyOpponentLayer;

core::GameObject& buildLoop(core::World& world) {
  core::GameObject& loop = world.createObject("ArenaPath");
  // The last point is one step short of a full turn, so no point doubles the first; the lap is
  // closed by the autopilot's loopsPath instead.
  for (int i = 0; i < kLoopPoints; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(kLoopPoints);
    core::GameObject& p = world.createObject("Point" + std::to_string(i), &loop);
    p.transform().setPosition({kLoopRadiusXMetres * std::cos(a), 0.0f, kLoopRadiusZMetres * std::sin(a)});
    // The derivative of the position by the angle, so it points the way the loop is driven. Change
    // both formulas together or the points will face off the path.
    const glm::vec3 along(-kLoopRadiusXMetres * std::sin(a), 0.0f, kLoopRadiusZMetres * std::cos(a));
    // With x before z, the yaw is measured from +Z towards +X. Point 0 has the direction (0, 0,
    // 40) and gets 0 degrees; point 3 has (-60, 0, 0) and gets -90.
    p.transform().setRotation(core::Transform::fromEuler({0.0f, glm::degrees(std::atan2(along.x, along.z)), 0.0f}));
  }
  return loop;
}

void buildWalls(core::World& world) {
  const float h = kArenaSizeMetres * 0.5f;
  struct Wall {
    const char* name;
    glm::vec3 centre, size;
  };
  // The walls are centred on the ground's edge and 1 m thick, so their inner faces stand at 99.5
  // m. Each spans the full side, so neighbours overlap at the corners and leave no gap. A centre
  // height of 1 m with a size of 2 m rests them on y = 0.
  const Wall walls[] = {
      {"WallNorth", {0.0f, 1.0f, h}, {kArenaSizeMetres, 2.0f, 1.0f}},
      {"WallSouth", {0.0f, 1.0f, -h}, {kArenaSizeMetres, 2.0f, 1.0f}},
      {"WallEast", {h, 1.0f, 0.0f}, {1.0f, 2.0f, kArenaSizeMetres}},
      {"WallWest", {-h, 1.0f, 0.0f}, {1.0f, 2.0f, kArenaSizeMetres}},
  };
  for (const Wall& w : walls) {
    core::GameObject& o = world.createObject(w.name);
    o.transform().setPosition(w.centre);
    o.addComponent<physics::BoxCollider>(w.size);
  }
}

}  // namespace

void buildTestArena(core::World& world) {
  core::World::BuildScope scope(world);
  physics::addFlatGround(world.createObject("Ground"), kArenaSizeMetres);
  buildWalls(world);
  core::GameObject& loop = buildLoop(world);
  // Point 0, at (60, 0, 0), because buildLoop creates the points in order as children of the loop.
  const core::Transform& start = *loop.transform().child(0);

  core::GameObject& player = world.createObject("Player");
  player.setTag(state::tags::kPlayer);
  player.setLayer(kPlayerLayer);
  player.transform().setPosition(start.position() + glm::vec3(0.0f, 0.7f, 0.0f));
  player.transform().setRotation(start.rotation());
  vehicle::CarController& car = vehicle::addCar(player);
  car.setPlayerControlled(true);
  auto& pilot = player.addComponent<vehicle::Autopilot>();
  pilot.setPath(&loop);
  pilot.loopsPath = true;
  pilot.maxSpeedKmh = 60.0f;

  // The chaser starts across the arena, facing the player's start.
  core::GameObject& chaser = world.createObject("opponent Car1");
  chaser.setTag(state::tags::kOpponent);
  chaser.setLayer(kOpponentLayer);
  // Opposite point 0 on the ellipse, 120 m from the player. A yaw of 90 degrees faces +X, straight
  // at it.
  chaser.transform().setPosition({-kLoopRadiusXMetres, 0.7f, 0.0f});
  chaser.transform().setRotation(core::Transform::fromEuler({0.0f, 90.0f, 0.0f}));
  vehicle::addCar(chaser);
  auto& ai = chaser.addComponent<vehicle::AiCarController>();
  ai.setResetZoneTag(state::tags::kCollider);
  ai.setMode(vehicle::DriverMode::ChaseTarget);
  ai.setTarget(&player);
  ai.setDerbyMode(true);
  // 10 km/h above the autopilot's limit, so the chaser can close the gap on a player that is
  // driving the loop.
  ai.setMaxSpeedKmh(70.0f);

  core::GameObject& camera = world.createObject("MainCamera");
  camera.addComponent<vehicle::ChaseCamera>().setTarget(&player);
}

void registerTestArena(core::World& world) { world.scenes().add(kTestArenaScene, -1, buildTestArena); }

}  // namespace velmora::game::scenes
