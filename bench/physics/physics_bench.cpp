// One physics step with N cars on flat ground, through our engine (cars, trigger zones and
// contact reporting on, the whole fixed step of a frame) against a lean bare Bullet world that
// does the same job as a skilled Bullet user writes it: the same raycast vehicles whose wheel rays
// test the ground and the other bodies only, the same layers, the zones kept out of the narrowphase and tested by an
// exact box test on their broadphase pairs (as the engine does), the touching pairs read from the
// manifolds. The two kinds run in alternation, several rounds each, so drift in the machine hits
// both alike; the median of the per-round ratios, their spread and the cost per extra car (all
// counts in this one run) are printed at the end. `--smoke` runs one short round of 6 cars.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <unistd.h>

#include "common/round_reporter.h"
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
    car_.setDriverInput(
        {.throttle = kDerbyThrottle, .steer = steerAtCentre(transform().position(), transform().forward())});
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
      zone.addComponent<physics::BoxCollider>(glm::vec3(60.0f, 6.0f, 60.0f),
                                              physics::ColliderDefinition{.isTrigger = true});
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
  if (wheels == 0) state.SkipWithError("no car is on its wheels");
  state.counters["wheels"] = wheels;
  // Each touching pair reports to both cars.
  state.counters["touching"] =
      steps ? static_cast<double>(ContactCounter::touches) / 2.0 / static_cast<double>(steps) : 0.0;
}

// Wheel rays as a Bullet user writes them for cars that stand on the ground and on each other:
// the ground object tested directly, then the other bodies through the broadphase's tree of
// moving proxies, never the car's own chassis, zones or other scenery.
class GroundAndBodiesRaycaster : public btVehicleRaycaster {
 public:
  GroundAndBodiesRaycaster(const btDbvtBroadphase& broadphase, const btCollisionObject& ground,
                           const btRigidBody* chassis)
      : broadphase_(broadphase), ground_(ground), chassis_(chassis) {}
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    struct Bodies : btDbvt::ICollide {
      Bodies(const btVector3& a, const btVector3& b, const btCollisionObject* self)
          : from(btQuaternion::getIdentity(), a), to(btQuaternion::getIdentity(), b), callback(a, b), chassis(self) {}
      void test(const btCollisionObject* o) {
        btCollisionWorld::rayTestSingle(from, to, const_cast<btCollisionObject*>(o), o->getCollisionShape(),
                                        o->getWorldTransform(), callback);
      }
      void Process(const btDbvtNode* leaf) override {
        const auto* o =
            static_cast<const btCollisionObject*>(static_cast<btBroadphaseProxy*>(leaf->data)->m_clientObject);
        if (o != chassis && o->hasContactResponse() && btRigidBody::upcast(o)) test(o);
      }
      btTransform from, to;
      btCollisionWorld::ClosestRayResultCallback callback;
      const btCollisionObject* chassis;
    } rays(from, to, chassis_);
    rays.test(&ground_);
    if (const btDbvtNode* moving = broadphase_.m_sets[0].m_root) btDbvt::rayTest(moving, from, to, rays);
    const auto& cb = rays.callback;
    if (!cb.hasHit()) return nullptr;
    result.m_hitPointInWorld = cb.m_hitPointWorld;
    result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
    result.m_distFraction = cb.m_closestHitFraction;
    return const_cast<btCollisionObject*>(cb.m_collisionObject);
  }

 private:
  const btDbvtBroadphase& broadphase_;
  const btCollisionObject& ground_;
  const btRigidBody* chassis_;
};

// Zones (objects without contact response) never reach the narrowphase: no manifold is made or
// kept for them; their broadphase pairs are tested for overlap after the step instead.
struct ZoneSkippingDispatcher : btCollisionDispatcher {
  using btCollisionDispatcher::btCollisionDispatcher;
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    if (!a->hasContactResponse() || !b->hasContactResponse()) return false;
    return btCollisionDispatcher::needsCollision(a, b);
  }
};

// Whether two boxes overlap, by the separating axes: each box's three face normals and the nine
// cross products of their edges (the slack keeps parallel edges from splitting touching boxes).
bool boxesOverlap(const btTransform& ta, const btVector3& ea, const btTransform& tb, const btVector3& eb) {
  const btMatrix3x3 r = ta.getBasis().transposeTimes(tb.getBasis());
  const btVector3 t = (tb.getOrigin() - ta.getOrigin()) * ta.getBasis();
  btScalar a[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) a[i][j] = btFabs(r[i][j]) + 1e-6f;
  for (int i = 0; i < 3; ++i)
    if (btFabs(t[i]) > ea[i] + eb.dot({a[i][0], a[i][1], a[i][2]})) return false;
  for (int j = 0; j < 3; ++j)
    if (btFabs(t.dot({r[0][j], r[1][j], r[2][j]})) > ea.dot({a[0][j], a[1][j], a[2][j]}) + eb[j]) return false;
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      if (btFabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) >
          ea[i1] * a[i2][j] + ea[i2] * a[i1][j] + eb[j1] * a[i][j2] + eb[j2] * a[i][j1])
        return false;
    }
  }
  return true;
}

// The lean bare world: what a plain Bullet program would build for the same cars, with the chassis
// box lowered in a compound as Bullet's own vehicle demo does and the same tuning, the same
// zones as objects without contact response kept out of the narrowphase, and after each step the
// touching pairs read from the manifolds and who is inside a zone from an exact box test of each
// zone's broadphase pairs.
template <Layout L>
void bareStep(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const vehicle::CarDefinition def;
  btDefaultCollisionConfiguration config;
  ZoneSkippingDispatcher dispatcher(&config);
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

  const btVector3 zoneHalf = L == Layout::Derby
                                 ? btVector3(30.0f, 3.0f, 30.0f)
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
    std::unique_ptr<GroundAndBodiesRaycaster> raycaster;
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
    c.raycaster = std::make_unique<GroundAndBodiesRaycaster>(broadphase, ground, c.body.get());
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
    // The pairs that touch, as a game reads them to deal damage.
    touching.clear();
    inside.clear();
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
      const btPersistentManifold* pm = dispatcher.getManifoldByIndexInternal(m);
      for (int k = 0; k < pm->getNumContacts(); ++k) {
        if (pm->getContactPoint(k).getDistance() <= 0.01f) {
          touching.emplace_back(pm->getBody0(), pm->getBody1());
          break;
        }
      }
    }
    // Who is inside a zone: the zone's broadphase pairs, each car's chassis box tested against it.
    const btBroadphasePairArray& pairs = world.getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
      auto* zone = static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
      auto* car = static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
      if (zone->hasContactResponse()) std::swap(zone, car);
      if (zone->hasContactResponse() || car == &ground) continue;
      const auto* compound = static_cast<const btCompoundShape*>(car->getCollisionShape());
      if (boxesOverlap(zone->getWorldTransform(), zoneShape.getHalfExtentsWithMargin(),
                       car->getWorldTransform() * compound->getChildTransform(0), box.getHalfExtentsWithMargin()))
        inside.emplace_back(zone, car);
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
constexpr int kSmokeCarCounts[] = {6};

template <Layout L>
void registerRound(const char* layout, int round, std::span<const int> counts, double seconds) {
  const std::string suffix = "/round" + std::to_string(round);
  for (int cars : counts) {
    // Swapping who goes first each round cancels any advantage of going second.
    const bool engineFirst = round % 2 == 1;
    for (int slotIndex = 0; slotIndex < 2; ++slotIndex) {
      if ((slotIndex == 0) == engineFirst) {
        benchmark::RegisterBenchmark((kindName(layout, "engine", cars) + suffix).c_str(), engineStep<L>)
            ->Arg(cars)
            ->Unit(benchmark::kMicrosecond)
            ->MinTime(seconds);
      } else {
        benchmark::RegisterBenchmark((kindName(layout, "bare", cars) + suffix).c_str(), bareStep<L>)
            ->Arg(cars)
            ->Unit(benchmark::kMicrosecond)
            ->MinTime(seconds);
      }
    }
  }
}

struct StepTimes {
  std::vector<double> engine, bare;  // us per step, round by round
};

// The table of one layout: each car count's times and ratio. Returns the times by car count.
std::map<int, StepTimes> report(const CollectingReporter& reporter, const char* layout, std::span<const int> counts) {
  std::printf("\n%s\ncars  engine us/step  bare us/step  engine us/car  bare us/car  ratio  ratio spread\n", layout);
  std::map<int, StepTimes> times;
  for (int cars : counts) {
    const auto e = reporter.timesByKind.find(kindName(layout, "engine", cars));
    const auto b = reporter.timesByKind.find(kindName(layout, "bare", cars));
    const auto figure =
        velmora::bench::ratioOf(reporter, kindName(layout, "engine", cars), kindName(layout, "bare", cars));
    if (!figure) continue;
    times[cars] = {e->second, b->second};
    const double eu = figure->measuredMedian, bu = figure->baselineMedian;
    std::printf("%4d  %14.1f  %12.1f  %13.2f  %11.2f  %5.2f  %s\n", cars, eu, bu, eu / cars, bu / cars, figure->ratio,
                figure->spread.c_str());
  }
  return times;
}

// Prints "what: ratio (spread) (goal <= goal)"; false when it was not measured.
bool printRatio(const std::map<int, StepTimes>& times, int cars, const char* what, double goal) {
  const auto it = times.find(cars);
  if (it == times.end()) {
    std::fprintf(stderr, "%s: nothing measured\n", what);
    return false;
  }
  const std::vector<double> ratios = velmora::bench::perRoundRatios(it->second.engine, it->second.bare);
  const double ratio = median(ratios);
  std::printf("%s: %.2fx (%s over the rounds; goal <= %.2f)%s\n", what, ratio, velmora::bench::spread(ratios).c_str(),
              goal, velmora::bench::missed(ratio <= goal));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  core::setConsoleLogging(false);
  const auto options = velmora::bench::parseBenchOptions(argc, argv, kRounds);
  const double seconds = velmora::bench::minTimeSeconds(options, 0.2);
  const std::span<const int> apartCounts = options.smoke ? std::span<const int>(kSmokeCarCounts) : kCarCounts;
  const std::span<const int> derbyCounts = options.smoke ? std::span<const int>(kSmokeCarCounts) : kDerbyCarCounts;
  for (int round = 1; round <= options.rounds; ++round) {
    registerRound<Layout::Apart>("apart", round, apartCounts, seconds);
    registerRound<Layout::Derby>("derby", round, derbyCounts, seconds);
  }
  benchmark::Initialize(&argc, argv);
  CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const auto apart = report(reporter, "apart", apartCounts);
  const auto derby = report(reporter, "derby", derbyCounts);
  std::printf("\n");
  bool measured = printRatio(apart, 6, "apart, 6 cars, engine / lean bare", 1.10);
  measured = printRatio(derby, 6, "derby, 6 cars, engine / lean bare", 1.10) && measured;
  // What one more car costs a step: the growth from 6 to 48 cars, per car, round by round.
  if (apart.contains(6) && apart.contains(48)) {
    const StepTimes& few = apart.at(6);
    const StepTimes& many = apart.at(48);
    std::vector<double> engine, bare, ratios;
    for (std::size_t i = 0; i < std::min(few.engine.size(), many.engine.size()); ++i) {
      engine.push_back((many.engine[i] - few.engine[i]) / 42.0);
      bare.push_back((many.bare[i] - few.bare[i]) / 42.0);
      ratios.push_back(engine.back() / bare.back());
    }
    const double ratio = median(ratios);
    std::printf("per extra car (6 to 48 cars): engine %.2f us, lean bare %.2f us a step: %.2fx (%s; goal <= 1.50)%s\n",
                median(engine), median(bare), ratio, velmora::bench::spread(ratios).c_str(),
                velmora::bench::missed(ratio <= 1.5));
  }
  return measured ? 0 : velmora::bench::kCannotMeasure;
}
