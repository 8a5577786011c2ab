// One physics step with N cars on flat ground, through our engine (cars, trigger zones and
// contact reporting on, the whole fixed step of a frame) against a bare Bullet world that does
// the same job as a skilled Bullet user writes it: the same raycast vehicles whose wheel rays
// skip their own chassis, the same layers, the zones as objects without contact response, the
// touching pairs and zone overlaps read from the manifolds. The two kinds run in alternation, several rounds
// each, so drift in the machine hits both alike; the median of the per-round ratios, their
// spread and the cost per car (all counts in this one run) are printed at the end.

#include "common/round_reporter.h"
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <span>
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

constexpr int kRounds = 5;
constexpr int kCarCounts[] = {1, 6, 12, 24, 48};
// Cars circle on their own 30 m square, far enough apart never to meet.
constexpr float kSpacingMetres = 30.0f;
// Steps run before timing, so every car is settled on its wheels and moving.
constexpr int kWarmUpSteps = 100;
// The same gentle circle for every car in both worlds.
constexpr float kThrottle = 0.4f;
constexpr float kSteer = 0.5f;

// Two layouts: cars apart on their own squares, each with a trigger zone around it, never
// meeting (the stunt and race case: wheels, triggers, no contacts); and a derby, cars on a
// 12 m ring that drive at the centre and keep ramming and pushing there, inside one big
// fall-out zone (the derby case: contacts every step).
enum class Layout { Apart, Derby };

constexpr float kDerbyRingMetres = 12.0f;
constexpr float kDerbyThrottle = 0.7f;
// Full lock once the centre is this far off the nose.
constexpr float kDerbyFullLockDegrees = 30.0f;

glm::vec3 slot(Layout layout, int i, int n) {
  if (layout == Layout::Derby) {
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
    return {kDerbyRingMetres * std::sin(a), 0.7f, kDerbyRingMetres * std::cos(a)};
  }
  const int side = 7;
  return {kSpacingMetres * static_cast<float>(i % side - side / 2), 0.7f,
          kSpacingMetres * static_cast<float>(i / side - side / 2)};
}

// Facing the centre in the derby, +Z when apart.
glm::quat heading(Layout layout, int i, int n) {
  if (layout == Layout::Apart) return {1, 0, 0, 0};
  const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
  return glm::angleAxis(a + 3.1415927f, glm::vec3(0, 1, 0));
}

// The derby driver of both worlds: full throttle at the arena's centre.
float steerAtCentre(glm::vec3 position, glm::vec3 forward) {
  const glm::vec3 to = -position;
  const float angle = std::atan2(forward.x * to.z - forward.z * to.x, forward.x * to.x + forward.z * to.z);
  // Positive steer turns right (towards +X from +Z), which is a negative turn about +Y.
  return std::clamp(-glm::degrees(angle) / kDerbyFullLockDegrees, -1.0f, 1.0f);
}

class Rammer : public core::Component {
  VELMORA_COMPONENT(Rammer)
 public:
  explicit Rammer(vehicle::CarController& car) : car_(car) {}

 protected:
  void fixedUpdate() override {
    car_.setDriverInput({.throttle = kDerbyThrottle, .steer = steerAtCentre(transform().position(), transform().forward())});
  }

 private:
  vehicle::CarController& car_;
};

// Counts the touching pairs the engine reported in the last step.
class ContactCounter : public core::Component {
  VELMORA_COMPONENT(ContactCounter)
 public:
  static inline long long touches = 0;

 protected:
  void onCollisionEnter(const core::Collision&) override { ++touches; }
  void onCollisionStay(const core::Collision&) override { ++touches; }
};

struct Figures {
  int wheels = 0;
  double touchesPerStep = 0.0;
};

template <Layout L>
void engineStep(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  physics::PhysicsWorld physicsWorld;
  core::World world;
  world.addSystem(&physicsWorld);
  world.provide<physics::PhysicsWorld>(&physicsWorld);
  {
    core::World::BuildScope scope(world);
    physics::addFlatGround(world.createObject("Ground"), 400.0f, 2);
    if (L == Layout::Derby) {
      core::GameObject& zone = world.createObject("FallOutZone");
      zone.addComponent<physics::BoxCollider>(glm::vec3(60.0f, 6.0f, 60.0f), physics::ColliderDefinition{.isTrigger = true});
    }
    for (int i = 0; i < n; ++i) {
      if (L == Layout::Apart) {
        core::GameObject& zone = world.createObject("Zone" + std::to_string(i));
        zone.transform().setPosition(slot(L, i, n));
        zone.addComponent<physics::BoxCollider>(glm::vec3(kSpacingMetres - 2.0f, 6.0f, kSpacingMetres - 2.0f),
                                                physics::ColliderDefinition{.isTrigger = true});
      }
      core::GameObject& car = world.createObject("Car" + std::to_string(i));
      car.transform().setPosition(slot(L, i, n));
      car.transform().setRotation(heading(L, i, n));
      vehicle::CarController& c = vehicle::addCar(car);
      if (L == Layout::Derby) {
        car.addComponent<Rammer>(c);
      } else {
        c.setDriverInput({.throttle = kThrottle, .steer = kSteer});
      }
      car.addComponent<ContactCounter>();
    }
  }
  for (int i = 0; i < kWarmUpSteps; ++i) world.runFrame();
  ContactCounter::touches = 0;
  long long steps = 0;
  for (auto _ : state) {
    world.runFrame();
    ++steps;
  }
  // Both worlds must carry every car on its wheels, or the comparison means nothing.
  int wheels = 0;
  for (auto* c : world.findAll<vehicle::CarController>()) wheels += c->wheelsOnGround();
  state.counters["wheels"] = wheels;
  // Each touching pair reports to both cars.
  state.counters["touching"] = steps ? static_cast<double>(ContactCounter::touches) / 2.0 / static_cast<double>(steps) : 0.0;
}

// Wheel rays as a Bullet user writes them for a car: they skip the car's own chassis and
// anything without contact response, and see only the layers the chassis collides with.
class ChassisSkippingRaycaster : public btVehicleRaycaster {
 public:
  ChassisSkippingRaycaster(btCollisionWorld& world, const btRigidBody* chassis) : world_(world), chassis_(chassis) {}
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    struct Callback : btCollisionWorld::ClosestRayResultCallback {
      Callback(const btVector3& a, const btVector3& b, const btCollisionObject* self)
          : ClosestRayResultCallback(a, b), chassis(self) {}
      bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == chassis || !o->hasContactResponse()) return false;
        return ClosestRayResultCallback::needsCollision(proxy);
      }
      const btCollisionObject* chassis;
    };
    Callback cb(from, to, chassis_);
    const btBroadphaseProxy* proxy = chassis_->getBroadphaseHandle();
    cb.m_collisionFilterGroup = proxy->m_collisionFilterGroup;
    cb.m_collisionFilterMask = proxy->m_collisionFilterMask;
    world_.rayTest(from, to, cb);
    if (!cb.hasHit()) return nullptr;
    result.m_hitPointInWorld = cb.m_hitPointWorld;
    result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
    result.m_distFraction = cb.m_closestHitFraction;
    return const_cast<btCollisionObject*>(cb.m_collisionObject);
  }

 private:
  btCollisionWorld& world_;
  const btRigidBody* chassis_;
};

// The bare world: what a plain Bullet program would build for the same cars, with the chassis
// box lowered in a compound as Bullet's own vehicle demo does and the same tuning, the same
// zones as objects without contact response, and after each step the touching pairs and who is
// inside a zone read from the manifolds, as Bullet's own demos read them.
template <Layout L>
void bareStep(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const vehicle::CarDefinition def;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.81f, 0));
  // The same two layers as the engine's objects: scenery and cars, all colliding.
  constexpr int kSceneryGroup = 1, kCarGroup = 2, kZoneGroup = 4;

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
  btCollisionObject ground;
  ground.setCollisionShape(&groundShape);
  world.addCollisionObject(&ground, kSceneryGroup, kCarGroup);

  const btVector3 zoneHalf = L == Layout::Derby ? btVector3(30.0f, 3.0f, 30.0f)
                                                : btVector3((kSpacingMetres - 2.0f) / 2, 3.0f, (kSpacingMetres - 2.0f) / 2);
  btBoxShape zoneShape(zoneHalf);
  std::vector<std::unique_ptr<btCollisionObject>> zones(L == Layout::Derby ? 1 : n);
  for (std::size_t i = 0; i < zones.size(); ++i) {
    zones[i] = std::make_unique<btCollisionObject>();
    btCollisionObject& g = *zones[i];
    g.setCollisionShape(&zoneShape);
    g.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    const glm::vec3 p = L == Layout::Derby ? glm::vec3(0.0f) : slot(L, static_cast<int>(i), n);
    g.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
    world.addCollisionObject(&g, kZoneGroup, kCarGroup);
  }

  const glm::vec3 s = def.chassisSizeMetres * 0.5f;
  btBoxShape box(btVector3(s.x, s.y, s.z));
  const glm::vec3 com = def.centreOfMassMetres;
  struct Car {
    std::unique_ptr<btCompoundShape> shape;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<ChassisSkippingRaycaster> raycaster;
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
    const glm::quat q = heading(L, i, n);
    const glm::vec3 p = slot(L, i, n) + q * com;
    c.body->setWorldTransform(btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z)));
    c.body->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(c.body.get(), kCarGroup, kSceneryGroup | kCarGroup | kZoneGroup);
    c.raycaster = std::make_unique<ChassisSkippingRaycaster>(world, c.body.get());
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
    const float throttle = L == Layout::Derby ? kDerbyThrottle : kThrottle;
    for (int w = 0; w < 4; ++w) c.vehicle->applyEngineForce(def.engineForceNewtons * throttle / 4.0f, w);
    c.vehicle->setSteeringValue(glm::radians(def.maxSteerAngleDegrees * kSteer), 0);
    c.vehicle->setSteeringValue(glm::radians(def.maxSteerAngleDegrees * kSteer), 1);
  }

  std::vector<std::pair<const btCollisionObject*, const btCollisionObject*>> touching, inside;
  long long touches = 0;
  auto step = [&] {
    if (L == Layout::Derby) {
      for (Car& c : cars) {
        const btTransform& t = c.body->getWorldTransform();
        const btVector3 fwd = t.getBasis() * btVector3(0, 0, 1);
        const float steer = steerAtCentre({t.getOrigin().x(), 0, t.getOrigin().z()}, {fwd.x(), 0, fwd.z()});
        const float angle = glm::radians(def.maxSteerAngleDegrees * steer);
        c.vehicle->setSteeringValue(angle, 0);
        c.vehicle->setSteeringValue(angle, 1);
      }
    }
    world.stepSimulation(0.02f, 0, 0.02f);
    // The pairs that touch, as a game reads them to deal damage; a zone's pairs say who is inside.
    touching.clear();
    inside.clear();
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
      const btPersistentManifold* pm = dispatcher.getManifoldByIndexInternal(m);
      const bool zone = !pm->getBody0()->hasContactResponse() || !pm->getBody1()->hasContactResponse();
      const float limit = zone ? 0.0f : 0.01f;
      for (int k = 0; k < pm->getNumContacts(); ++k) {
        if (pm->getContactPoint(k).getDistance() <= limit) {
          (zone ? inside : touching).emplace_back(pm->getBody0(), pm->getBody1());
          break;
        }
      }
    }
    for (const auto& [a, b] : touching) touches += (a != &ground && b != &ground) ? 1 : 0;
    benchmark::DoNotOptimize(touching.data());
    benchmark::DoNotOptimize(inside.data());
  };
  for (int i = 0; i < kWarmUpSteps; ++i) step();
  touches = 0;
  long long steps = 0;
  for (auto _ : state) {
    step();
    ++steps;
  }
  int wheels = 0;
  for (Car& c : cars) {
    for (int w = 0; w < 4; ++w) wheels += c.vehicle->getWheelInfo(w).m_raycastInfo.m_isInContact ? 1 : 0;
  }
  state.counters["wheels"] = wheels;
  state.counters["touching"] = steps ? static_cast<double>(touches) / static_cast<double>(steps) : 0.0;
  for (Car& c : cars) {
    world.removeAction(c.vehicle.get());
    world.removeRigidBody(c.body.get());
  }
  for (auto& z : zones) world.removeCollisionObject(z.get());
  world.removeCollisionObject(&ground);
}

using velmora::bench::CollectingReporter;
using velmora::bench::median;

std::string kindName(const char* layout, const char* kind, int cars) {
  return std::string(layout) + "/" + kind + "/" + std::to_string(cars);
}

constexpr int kDerbyCarCounts[] = {6, 8, 12};

template <Layout L>
void registerRound(const char* layout, int round, std::span<const int> counts) {
  const std::string suffix = "/round" + std::to_string(round);
  for (int cars : counts) {
    // Swapping who goes first each round cancels any advantage of going second.
    const bool engineFirst = round % 2 == 1;
    for (int slotIndex = 0; slotIndex < 2; ++slotIndex) {
      if ((slotIndex == 0) == engineFirst) {
        benchmark::RegisterBenchmark((kindName(layout, "engine", cars) + suffix).c_str(), engineStep<L>)
            ->Arg(cars)->Unit(benchmark::kMicrosecond)->MinTime(0.2);
      } else {
        benchmark::RegisterBenchmark((kindName(layout, "bare", cars) + suffix).c_str(), bareStep<L>)
            ->Arg(cars)->Unit(benchmark::kMicrosecond)->MinTime(0.2);
      }
    }
  }
}

// The table of one layout; returns the median ratio at `goalCars`, and the cost per car at 6 and
// 48 cars where asked.
double report(const CollectingReporter& reporter, const char* layout, std::span<const int> counts, int goalCars,
              double* perCarFirst, double* perCarLast) {
  std::printf("\n%s\ncars  engine us/step  bare us/step  engine us/car  bare us/car  ratio  ratio spread\n", layout);
  double goalRatio = 0.0;
  for (int cars : counts) {
    const auto e = reporter.timesByKind.find(kindName(layout, "engine", cars));
    const auto b = reporter.timesByKind.find(kindName(layout, "bare", cars));
    if (e == reporter.timesByKind.end() || b == reporter.timesByKind.end()) continue;
    std::vector<double> ratios;
    for (std::size_t i = 0; i < std::min(e->second.size(), b->second.size()); ++i)
      ratios.push_back(e->second[i] / b->second[i]);
    const double eu = median(e->second), bu = median(b->second);
    const double ratio = median(ratios);
    std::printf("%4d  %14.1f  %12.1f  %13.2f  %11.2f  %5.2f  %.2f-%.2f\n", cars, eu, bu, eu / cars, bu / cars, ratio,
                *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()));
    if (cars == goalCars) goalRatio = ratio;
    if (perCarFirst && cars == 6) *perCarFirst = eu / cars;
    if (perCarLast && cars == 48) *perCarLast = eu / cars;
  }
  return goalRatio;
}

}  // namespace

int main(int argc, char** argv) {
  core::setConsoleLogging(false);
  const std::span<const int> apartCounts(kCarCounts), derbyCounts(kDerbyCarCounts);
  for (int round = 1; round <= kRounds; ++round) {
    registerRound<Layout::Apart>("apart", round, apartCounts);
    registerRound<Layout::Derby>("derby", round, derbyCounts);
  }
  benchmark::Initialize(&argc, argv);
  CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  // The per-car growth compares 6 and 48 cars of the same run.
  double perCarAt6 = 0.0, perCarAt48 = 0.0;
  const double apart = report(reporter, "apart", apartCounts, 6, &perCarAt6, &perCarAt48);
  const double derby6 = report(reporter, "derby", derbyCounts, 6, nullptr, nullptr);
  if (apart > 0.0)
    std::printf("\napart, 6 cars, engine / bare: %.2fx (goal <= 1.25)%s\n", apart, apart <= 1.25 ? "" : "  MISSED");
  if (derby6 > 0.0)
    std::printf("derby, 6 cars, engine / bare: %.2fx (goal <= 1.25)%s\n", derby6, derby6 <= 1.25 ? "" : "  MISSED");
  if (perCarAt6 > 0.0 && perCarAt48 > 0.0) {
    const double growth = perCarAt48 / perCarAt6;
    std::printf("cost per car, 48 against 6 cars: %.2fx (goal: flat)%s\n", growth, growth <= 1.2 ? "" : "  MISSED");
  }
  return 0;
}
