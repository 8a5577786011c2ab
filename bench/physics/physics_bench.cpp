// One physics step with N cars on flat ground, through our engine (cars, a trigger zone around
// each car and contact reporting on, the whole fixed step of a frame) against a bare Bullet world
// with the same raycast vehicles. The two kinds run in alternation, several rounds each, so drift
// in the machine hits both alike; the median of the per-round ratios and the cost per car are
// printed at the end.

#include "common/round_reporter.h"
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/vehicle/car_controller.h"

namespace {

namespace core = velmora::engine::core;
namespace physics = velmora::engine::physics;
namespace vehicle = velmora::engine::vehicle;

constexpr int kRounds = 3;
constexpr int kCarCounts[] = {1, 6, 12, 24, 48};
// Cars circle on their own 30 m square, far enough apart never to meet.
constexpr float kSpacingMetres = 30.0f;
// Steps run before timing, so every car is settled on its wheels and moving.
constexpr int kWarmUpSteps = 100;
// The same gentle circle for every car in both worlds.
constexpr float kThrottle = 0.4f;
constexpr float kSteer = 0.5f;

glm::vec3 slot(int i) {
  const int side = 7;
  return {kSpacingMetres * static_cast<float>(i % side - side / 2), 0.7f,
          kSpacingMetres * static_cast<float>(i / side - side / 2)};
}

void engineStep(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  physics::PhysicsWorld physicsWorld;
  core::World world;
  world.addSystem(&physicsWorld);
  world.provide<physics::PhysicsWorld>(&physicsWorld);
  {
    core::World::BuildScope scope(world);
    physics::addFlatGround(world.createObject("Ground"), 400.0f, 2);
    for (int i = 0; i < n; ++i) {
      core::GameObject& zone = world.createObject("Zone" + std::to_string(i));
      zone.transform().setPosition(slot(i));
      zone.addComponent<physics::BoxCollider>(glm::vec3(kSpacingMetres - 2.0f, 6.0f, kSpacingMetres - 2.0f),
                                              physics::ColliderDefinition{.isTrigger = true});
      core::GameObject& car = world.createObject("Car" + std::to_string(i));
      car.transform().setPosition(slot(i));
      vehicle::addCar(car).setDriverInput({.throttle = kThrottle, .steer = kSteer});
    }
  }
  for (int i = 0; i < kWarmUpSteps; ++i) world.runFrame();
  for (auto _ : state) world.runFrame();
  // Both worlds must carry every car on its wheels, or the comparison means nothing.
  int wheels = 0;
  for (auto* c : world.findAll<vehicle::CarController>()) wheels += c->wheelsOnGround();
  state.counters["wheels"] = wheels;
}

// The bare world: what a plain Bullet program would build for the same cars, with the chassis
// box lowered in a compound as Bullet's own vehicle demo does and the same tuning.
void bareStep(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const vehicle::CarDefinition def;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.81f, 0));

  btTriangleMesh mesh;
  const float h = 200.0f;
  for (int cz = 0; cz < 2; ++cz) {
    for (int cx = 0; cx < 2; ++cx) {
      const float x0 = -h + 200.0f * cx, z0 = -h + 200.0f * cz, x1 = x0 + 200.0f, z1 = z0 + 200.0f;
      mesh.addTriangle({x0, 0, z0}, {x0, 0, z1}, {x1, 0, z0});
      mesh.addTriangle({x1, 0, z0}, {x0, 0, z1}, {x1, 0, z1});
    }
  }
  btBvhTriangleMeshShape groundShape(&mesh, true, true);
  // Bullet's default wheel raycaster only stands on rigid bodies, so the ground is a static one.
  btRigidBody ground(0.0f, nullptr, &groundShape);
  world.addRigidBody(&ground);

  const glm::vec3 s = def.chassisSizeMetres * 0.5f;
  btBoxShape box(btVector3(s.x, s.y, s.z));
  const glm::vec3 com = def.centreOfMassMetres;
  struct Car {
    std::unique_ptr<btCompoundShape> shape;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btDefaultVehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
  };
  std::vector<Car> cars(n);
  for (int i = 0; i < n; ++i) {
    Car& c = cars[i];
    c.shape = std::make_unique<btCompoundShape>(false);
    c.shape->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(-com.x, -com.y, -com.z)), &box);
    btVector3 inertia;
    c.shape->calculateLocalInertia(def.massKg, inertia);
    c.body = std::make_unique<btRigidBody>(def.massKg, nullptr, c.shape.get(), inertia);
    const glm::vec3 p = slot(i) + com;
    c.body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
    c.body->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(c.body.get());
    c.raycaster = std::make_unique<btDefaultVehicleRaycaster>(&world);
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = def.suspensionStiffness;
    tuning.m_suspensionCompression = def.suspensionCompression;
    tuning.m_suspensionDamping = def.suspensionDamping;
    tuning.m_maxSuspensionTravelCm = def.suspensionTravelMetres * 100.0f;
    tuning.m_frictionSlip = def.grip;
    tuning.m_maxSuspensionForce = def.massKg * 9.81f * 3.0f;
    c.vehicle = std::make_unique<btRaycastVehicle>(tuning, c.body.get(), c.raycaster.get());
    c.vehicle->setCoordinateSystem(0, 1, 2);
    const float xs[4] = {-def.halfTrackMetres, def.halfTrackMetres, -def.halfTrackMetres, def.halfTrackMetres};
    const float zs[4] = {def.frontAxleMetres, def.frontAxleMetres, def.rearAxleMetres, def.rearAxleMetres};
    for (int w = 0; w < 4; ++w) {
      const btVector3 cs(xs[w] - com.x, def.wheelMountHeightMetres - com.y, zs[w] - com.z);
      btWheelInfo& info = c.vehicle->addWheel(cs, btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                              def.suspensionRestLengthMetres, def.wheelRadiusMetres, tuning, w < 2);
      info.m_rollInfluence = def.rollInfluence;
    }
    world.addAction(c.vehicle.get());
    for (int w = 0; w < 4; ++w) c.vehicle->applyEngineForce(def.engineForceNewtons * kThrottle / 4.0f, w);
    c.vehicle->setSteeringValue(glm::radians(def.maxSteerAngleDegrees * kSteer), 0);
    c.vehicle->setSteeringValue(glm::radians(def.maxSteerAngleDegrees * kSteer), 1);
  }
  for (int i = 0; i < kWarmUpSteps; ++i) world.stepSimulation(0.02f, 0, 0.02f);
  for (auto _ : state) world.stepSimulation(0.02f, 0, 0.02f);
  int wheels = 0;
  for (Car& c : cars) {
    for (int w = 0; w < 4; ++w) wheels += c.vehicle->getWheelInfo(w).m_raycastInfo.m_isInContact ? 1 : 0;
  }
  state.counters["wheels"] = wheels;
  for (Car& c : cars) {
    world.removeAction(c.vehicle.get());
    world.removeRigidBody(c.body.get());
  }
  world.removeRigidBody(&ground);
}

using velmora::bench::CollectingReporter;
using velmora::bench::median;

std::string kindName(const char* kind, int cars) { return std::string(kind) + "/" + std::to_string(cars); }

}  // namespace

int main(int argc, char** argv) {
  core::setConsoleLogging(false);
  for (int round = 1; round <= kRounds; ++round) {
    for (int cars : kCarCounts) {
      const std::string suffix = "/round" + std::to_string(round);
      // Swapping who goes first each round cancels any advantage of going second.
      const bool engineFirst = round % 2 == 1;
      for (int slotIndex = 0; slotIndex < 2; ++slotIndex) {
        if ((slotIndex == 0) == engineFirst) {
          benchmark::RegisterBenchmark((kindName("engine", cars) + suffix).c_str(), engineStep)
              ->Arg(cars)->Unit(benchmark::kMicrosecond)->MinTime(0.2);
        } else {
          benchmark::RegisterBenchmark((kindName("bare", cars) + suffix).c_str(), bareStep)
              ->Arg(cars)->Unit(benchmark::kMicrosecond)->MinTime(0.2);
        }
      }
    }
  }
  benchmark::Initialize(&argc, argv);
  CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\ncars  engine us/step  bare us/step  engine us/car  bare us/car  ratio\n");
  double perCarAt6 = 0.0, perCarAt48 = 0.0, ratioAt6 = 0.0;
  for (int cars : kCarCounts) {
    const auto e = reporter.timesByKind.find(kindName("engine", cars));
    const auto b = reporter.timesByKind.find(kindName("bare", cars));
    if (e == reporter.timesByKind.end() || b == reporter.timesByKind.end()) continue;
    std::vector<double> ratios;
    for (std::size_t i = 0; i < std::min(e->second.size(), b->second.size()); ++i)
      ratios.push_back(e->second[i] / b->second[i]);
    const double eu = median(e->second), bu = median(b->second);
    const double ratio = median(ratios);
    std::printf("%4d  %14.1f  %12.1f  %13.2f  %11.2f  %5.2f\n", cars, eu, bu, eu / cars, bu / cars, ratio);
    if (cars == 6) {
      perCarAt6 = eu / cars;
      ratioAt6 = ratio;
    }
    if (cars == 48) perCarAt48 = eu / cars;
  }
  if (perCarAt6 > 0.0 && perCarAt48 > 0.0) {
    std::printf("at 6 cars engine / bare: %.2fx (goal <= 1.25)%s\n", ratioAt6, ratioAt6 <= 1.25 ? "" : "  MISSED");
    const double growth = perCarAt48 / perCarAt6;
    std::printf("cost per car, 48 against 6 cars: %.2fx (goal: flat)%s\n", growth, growth <= 1.2 ? "" : "  MISSED");
  }
  return 0;
}
