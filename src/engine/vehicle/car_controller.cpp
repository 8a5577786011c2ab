#include "engine/vehicle/car_controller.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/core/constants.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace velmora::engine::vehicle {

using physics::RigidBody;

namespace {

using core::kGravity;
using core::kKmhPerMetrePerSecond;
// A hard landing puts about three times the car's weight on a wheel; more than that bottoms out.
constexpr float kMaxSuspensionLoadInWeights = 3.0f;
// Gear tops spread as (gear / gears)^0.75: short low gears for the launch, long top gear.
constexpr float kGearSpreadExponent = 0.75f;
// Shift up a little before the rev ceiling, as an automatic gearbox does.
constexpr float kShiftUpFraction = 0.97f;
// The limiter fades the drive out over the last 1% below top speed, so the car holds it smoothly.
constexpr float kLimiterBandFraction = 0.01f;
// Reverse pulls with half the first-gear force: enough to back out of a wall, not to race.
constexpr float kReverseForceFactor = 0.5f;
// Below this forward speed the brake key backs the car up instead of braking.
constexpr float kReverseEngageMetresPerSecond = 0.5f;
// Air drag at top speed, as a share of the top gear's pull there; the rest accelerates the car
// to the limiter, so every car reaches the top speed its data gives.
constexpr float kDragShareAtTopSpeed = 0.35f;
// Tyres and bearings when coasting: 1.5% of the weight, a usual rolling resistance.
constexpr float kRollingResistance = 0.015f;
// Engine braking above top speed, as a share of the brakes: about 3 m/s^2 for the default car.
constexpr float kOverSpeedBrake = 0.3f;
// In the air the car's pitch and roll spin fades by this share per second, so jumps land flat.
constexpr float kAirTiltDampingPerSecond = 2.0f;
// Steering against a bank, the player's lock still asks for at least this share of the tyres.
constexpr float kMinTyreShareAgainstBank = 0.5f;
// Past this, a steep bank's formula runs off to infinity: the lock is full long before.
constexpr float kMinBankDivisor = 0.3f;
// A switched-off wheel's ray is this short, so it never reaches the ground.
constexpr float kHiddenWheelMetres = 0.001f;

const char* const kWheelNames[kWheelCount] = {"FL", "FR", "RL", "RR"};

// Peak torque at 60% of the rev range; 55% of it at idle, 80% at the ceiling.
float torqueCurve(float rpmFraction) {
  const float d = rpmFraction - 0.6f;
  return std::clamp(1.0f - 1.25f * d * d, 0.0f, 1.0f);
}

float wheelbaseMetres(const CarDefinition& def) { return std::max(0.5f, def.frontAxleMetres - def.rearAxleMetres); }

glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
glm::quat toGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

// Wheel rays see only what a wheel stands on (the ground, the track and other bodies, on layers
// that collide with the car's; see PhysicsWorld::castWheelRay): never triggers, the car itself or
// other scenery, which the chassis meets. Bullet treats whatever a ray hits as fixed ground.
class WheelRaycaster : public btVehicleRaycaster {
 public:
  WheelRaycaster(const physics::PhysicsWorld& world, const btCollisionObject* chassis)
      : world_(world), chassis_(chassis) {}

  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    const auto hit = world_.castWheelRay(toGlm(from), toGlm(to), *chassis_);
    if (!hit) return nullptr;
    result.m_hitPointInWorld = {hit->point.x, hit->point.y, hit->point.z};
    result.m_hitNormalInWorld = {hit->normal.x, hit->normal.y, hit->normal.z};
    result.m_distFraction = hit->fraction;
    // Only whether something was hit counts to Bullet's vehicle; the chassis stands for it.
    return const_cast<btCollisionObject*>(chassis_);
  }

 private:
  const physics::PhysicsWorld& world_;
  const btCollisionObject* chassis_;
};

}  // namespace

struct CarController::Vehicle {
  Vehicle(physics::PhysicsWorld& p, btRigidBody& c) : world(p.bulletWorld()), chassis(&c), raycaster(p, &c) {}
  btDiscreteDynamicsWorld& world;
  btRigidBody* chassis;
  WheelRaycaster raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
  bool added = false;
};

CarController::CarController(CarDefinition definition)
    : def_(definition), topSpeedKmh_(definition.topSpeedKmh), maxEngineRpm_(definition.maxEngineRpm) {
  def_.gearCount = std::max(1, def_.gearCount);
  const float vTop = def_.topSpeedKmh / kKmhPerMetrePerSecond;
  const float topGearPull = def_.engineForceNewtons * torqueCurve(1.0f) *
                            std::pow(1.0f / static_cast<float>(def_.gearCount), kGearSpreadExponent);
  dragPerSpeedSquared_ = vTop > 0.0f ? kDragShareAtTopSpeed * topGearPull / (vTop * vTop) : 0.0f;
}

CarController::~CarController() { removeVehicle(); }

void CarController::setDriverInput(const CarInput& input, bool asPlayer, bool fromKeys) {
  driverInput_ = input;
  hasDriverInput_ = true;
  driverInputAsPlayer_ = asPlayer;
  driverInputFromKeys_ = fromKeys;
}

void CarController::clearDriverInput() {
  hasDriverInput_ = false;
  driverInput_ = {};
}

void CarController::setTopSpeedKmh(float kmh) { topSpeedKmh_ = std::max(0.0f, kmh); }
void CarController::setMaxEngineRpm(float rpm) { maxEngineRpm_ = std::max(def_.idleRpm + 1.0f, rpm); }

RigidBody* CarController::body() const { return body_.get(); }

core::GameObject* CarController::wheelCollider(int wheel) const {
  return (wheel >= 0 && wheel < kWheelCount) ? wheelColliders_[wheel].get() : nullptr;
}

core::Transform* CarController::wheelModel(int wheel) const {
  if (wheel < 0 || wheel >= kWheelCount) return nullptr;
  core::GameObject* m = wheelModels_[wheel].get();
  return m ? &m->transform() : nullptr;
}

void CarController::setWheelObjects(int wheel, core::GameObject* collider, core::GameObject* model) {
  if (wheel < 0 || wheel >= kWheelCount) return;
  wheelColliders_[wheel] = collider;
  wheelModels_[wheel] = model;
}

bool CarController::wheelTouches(int wheel) const {
  if (!vehicle_ || !vehicle_->vehicle || wheel < 0 || wheel >= kWheelCount) return false;
  return vehicle_->vehicle->getWheelInfo(wheel).m_raycastInfo.m_isInContact;
}

int CarController::wheelsOnGround() const {
  int n = 0;
  for (int i = 0; i < kWheelCount; ++i) n += wheelTouches(i) ? 1 : 0;
  return n;
}

void CarController::awake() {
  RigidBody* b = gameObject().getComponent<RigidBody>();
  if (!b) {
    b = &gameObject().addComponent<RigidBody>(physics::BodyDefinition{.massKg = def_.massKg});
  }
  b->setMassKg(def_.massKg);
  b->setCentreOfMassMetres(def_.centreOfMassMetres);
  b->setCanSleep(false);
  body_ = b;
  const float x[kWheelCount] = {-def_.halfTrackMetres, def_.halfTrackMetres, -def_.halfTrackMetres,
                                def_.halfTrackMetres};
  const float z[kWheelCount] = {def_.frontAxleMetres, def_.frontAxleMetres, def_.rearAxleMetres, def_.rearAxleMetres};
  for (int i = 0; i < kWheelCount; ++i) {
    const glm::vec3 mount(x[i], def_.wheelMountHeightMetres, z[i]);
    if (!wheelColliders_[i]) {
      core::GameObject& c = world().createObject(std::string("WheelCollider") + kWheelNames[i], &gameObject());
      c.transform().setLocalPosition(mount);
      wheelColliders_[i] = &c;
    }
    if (!wheelModels_[i]) {
      core::GameObject& m = world().createObject(std::string("Wheel") + kWheelNames[i], &gameObject());
      m.transform().setLocalPosition(mount - glm::vec3(0.0f, def_.suspensionRestLengthMetres, 0.0f));
      wheelModels_[i] = &m;
    }
  }
}

void CarController::onEnable() { ensureVehicle(); }

void CarController::onDisable() { removeVehicle(); }

void CarController::removeVehicle() {
  if (vehicle_ && vehicle_->added) {
    vehicle_->world.removeAction(vehicle_->vehicle.get());
    vehicle_->added = false;
  }
}

void CarController::ensureVehicle() {
  RigidBody* b = body_.get();
  physics::PhysicsWorld* pw = world().service<physics::PhysicsWorld>();
  if (!b || !b->inWorld() || !pw) {
    removeVehicle();
    return;
  }
  if (vehicle_ && (vehicle_->chassis != b->bulletBody() || &vehicle_->world != &pw->bulletWorld())) {
    removeVehicle();
    vehicle_.reset();
  }
  if (!vehicle_) {
    vehicle_ = std::make_unique<Vehicle>(*pw, *b->bulletBody());
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = def_.suspensionStiffness;
    tuning.m_suspensionCompression = def_.suspensionCompression;
    tuning.m_suspensionDamping = def_.suspensionDamping;
    tuning.m_maxSuspensionTravelCm = def_.suspensionTravelMetres * 100.0f;
    tuning.m_frictionSlip = def_.grip;
    tuning.m_maxSuspensionForce = def_.massKg * kGravity * kMaxSuspensionLoadInWeights;
    auto v = std::make_unique<btRaycastVehicle>(tuning, vehicle_->chassis, &vehicle_->raycaster);
    v->setCoordinateSystem(0, 1, 2);
    for (int i = 0; i < kWheelCount; ++i) {
      // Bullet's chassis frame sits at the centre of mass.
      const glm::vec3 mount = wheelColliders_[i] ? wheelColliders_[i]->transform().localPosition()
                                                 : glm::vec3(0.0f, def_.wheelMountHeightMetres, 0.0f);
      const glm::vec3 cs = mount - def_.centreOfMassMetres;
      const bool front = i == kFrontLeft || i == kFrontRight;
      btWheelInfo& w = v->addWheel(btVector3(cs.x, cs.y, cs.z), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                   def_.suspensionRestLengthMetres, def_.wheelRadiusMetres, tuning, front);
      w.m_wheelsDampingRelaxation = def_.suspensionDamping;
      w.m_wheelsDampingCompression = def_.suspensionCompression;
      w.m_frictionSlip = front ? def_.grip : def_.grip * def_.rearGripFactor;
      w.m_rollInfluence = def_.rollInfluence;
    }
    v->resetSuspension();
    vehicle_->vehicle = std::move(v);
    wheelEnabled_ = {true, true, true, true};
  }
  if (!vehicle_->added) {
    vehicle_->world.addAction(vehicle_->vehicle.get());
    vehicle_->added = true;
  }
}

void CarController::updateWheelSwitches() {
  for (int i = 0; i < kWheelCount; ++i) {
    core::GameObject* c = wheelColliders_[i].get();
    const bool on = c && c->activeInHierarchy();
    if (on == wheelEnabled_[i]) continue;
    wheelEnabled_[i] = on;
    btWheelInfo& w = vehicle_->vehicle->getWheelInfo(i);
    w.m_wheelsRadius = on ? def_.wheelRadiusMetres : kHiddenWheelMetres;
    w.m_suspensionRestLength1 = on ? def_.suspensionRestLengthMetres : kHiddenWheelMetres;
  }
}

void CarController::fixedUpdate() {
  ensureVehicle();
  if (!vehicle_ || !vehicle_->added) return;
  updateWheelSwitches();
  CarInput in{};
  bool fromPlayer = false;
  bool fromKeys = false;
  if (acceptsInput_) {
    if (hasDriverInput_) {
      in = driverInput_;
      fromPlayer = driverInputAsPlayer_;
      fromKeys = driverInputFromKeys_;
    } else if (playerControlled_) {
      if (const PlayerInput* p = world().service<PlayerInput>()) {
        in = p->car;
        fromPlayer = true;
        fromKeys = p->steerFromKeys;
      }
    }
  }
  in.throttle = std::clamp(in.throttle, -1.0f, 1.0f);
  in.brake = std::clamp(in.brake, 0.0f, 1.0f);
  in.steer = std::clamp(in.steer, -1.0f, 1.0f);
  in.handbrake = std::clamp(in.handbrake, 0.0f, 1.0f);
  input_ = in;
  inputFromPlayer_ = fromPlayer;
  inputFromKeys_ = fromKeys;
  applyDrive(in, core::Time::kFixedDeltaSeconds, fromPlayer, fromKeys);
  keyBend_ = {};  // a guide sets it again for the next step, or the keys go unguided
}

void CarController::applyDrive(const CarInput& in, float dt, bool fromPlayer, bool fromKeys) {
  btRaycastVehicle& v = *vehicle_->vehicle;
  RigidBody& b = *body_;
  const glm::vec3 vel = b.velocity();
  // Bullet's suspension adds the next step's lift to the velocity after each step, so a parked
  // car reads 0.2 m/s upwards; the distance moved over the last step is the true speed. A jump
  // much longer than the velocity allows was a teleport, and the velocity stands instead.
  const glm::vec3 pos = transform().position();
  glm::vec3 moved = (pos - lastPosition_) / dt;
  if (!hasLastPosition_ || glm::length(moved) > 2.0f * glm::length(vel) + 10.0f) moved = vel;
  lastPosition_ = pos;
  hasLastPosition_ = true;
  const float speed = glm::length(moved);
  const glm::vec3 nose = transform().rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
  const float forward = glm::dot(moved, nose);
  speedKmh_ = speed * kKmhPerMetrePerSecond;
  forwardSpeed_ = forward;

  const int n = def_.gearCount;
  const float vTop = topSpeedKmh_ / kKmhPerMetrePerSecond;
  const auto gearTop = [&](int g) {
    return vTop * std::pow(static_cast<float>(g) / static_cast<float>(n), kGearSpreadExponent);
  };
  // Fewer revolutions from the same engine is less power: the game's slowed old cars pull less.
  const float power = maxEngineRpm_ / def_.maxEngineRpm;
  const float rpmRange = std::max(1.0f, maxEngineRpm_ - def_.idleRpm);

  float drive = 0.0f;
  float brake = 0.0f;
  const bool backing =
      in.throttle < 0.0f || (in.brake > 0.0f && in.throttle <= 0.0f && forward < kReverseEngageMetresPerSecond);
  if (!acceptsInput_) {
    brake = std::clamp(brakeWithoutInput_, 0.0f, 1.0f);
    gear_ = 0;
    rpm_ = def_.idleRpm;
  } else if (backing) {
    const float amount = in.throttle < 0.0f ? -in.throttle : in.brake;
    if (forward > kReverseEngageMetresPerSecond) {
      brake = amount;  // still rolling ahead: brake first, as a driver would
    } else {
      const float vRev = def_.reverseTopSpeedKmh / kKmhPerMetrePerSecond;
      const float limiter = std::clamp((vRev + forward) / (kLimiterBandFraction * 5.0f * vRev), 0.0f, 1.0f);
      drive = -def_.engineForceNewtons * power * kReverseForceFactor * amount * limiter;
      gear_ = -1;
      rpm_ = def_.idleRpm + rpmRange * std::clamp(-forward / std::max(vRev, 0.1f), 0.0f, 1.0f);
    }
    brake = std::max(brake, 0.0f);
  } else {
    brake = in.brake;
    const float ahead = std::max(in.throttle, 0.0f);
    const float fwd = std::max(forward, 0.0f);
    int g = 1;
    while (g < n && fwd > gearTop(g) * kShiftUpFraction) ++g;
    gear_ = g;
    const float top = std::max(gearTop(g), 0.1f);
    const float rpmFraction = std::clamp(fwd / top, 0.0f, 1.0f);
    rpm_ = def_.idleRpm + rpmRange * rpmFraction;
    // Pulling away the clutch slips, so the engine revs above the wheel speed in first gear.
    if (g == 1) rpm_ = std::max(rpm_, def_.idleRpm + ahead * 0.3f * rpmRange);
    const float limiter = g == n ? std::clamp((vTop - fwd) / (kLimiterBandFraction * vTop), 0.0f, 1.0f) : 1.0f;
    // Above its top speed (the game just lowered it) the engine holds the car back.
    if (fwd > vTop * (1.0f + kLimiterBandFraction))
      brake = std::max(brake, kOverSpeedBrake * std::clamp((fwd - vTop) / (0.05f * vTop), 0.0f, 1.0f));
    const float gearFactor = gearTop(1) / top;
    drive = def_.engineForceNewtons * power * torqueCurve(rpm_ / maxEngineRpm_) * gearFactor * ahead * limiter;
    if (vTop <= 0.0f) drive = 0.0f;
  }

  // Air drag always; rolling resistance shows as a light brake when nobody drives or brakes.
  if (speed > 0.01f) b.addForce(-dragPerSpeedSquared_ * speed * vel);
  const float mass = def_.massKg;
  float brakePerWheel = brake * def_.brakeForceNewtons / kWheelCount;
  if (drive == 0.0f) brakePerWheel = std::max(brakePerWheel, kRollingResistance * mass * kGravity / kWheelCount);

  int driven = 0;
  bool drives[kWheelCount];
  for (int i = 0; i < kWheelCount; ++i) {
    const bool front = i == kFrontLeft || i == kFrontRight;
    drives[i] = def_.driveWheels == DriveWheels::All || (front == (def_.driveWheels == DriveWheels::Front));
    driven += drives[i] ? 1 : 0;
  }
  for (int i = 0; i < kWheelCount; ++i) {
    const bool rear = i == kRearLeft || i == kRearRight;
    float wheelBrake = brake > 0.0f || drive == 0.0f ? brakePerWheel : 0.0f;
    if (rear && in.handbrake > 0.0f && acceptsInput_) wheelBrake += in.handbrake * def_.handbrakeForceNewtons / 2.0f;
    // Bullet brakes a wheel only while no engine force acts on it.
    const float engine = (wheelBrake > 0.0f || !drives[i]) ? 0.0f : drive / static_cast<float>(driven);
    v.applyEngineForce(engine, i);
    // Bullet's brake is the most impulse the wheel may take per step.
    v.setBrake(wheelBrake * dt, i);
  }

  const float speedShare = vTop > 0.0f ? std::clamp(speed / vTop, 0.0f, 1.0f) : 0.0f;
  float lock = def_.maxSteerAngleDegrees * (1.0f + (def_.highSpeedSteerFraction - 1.0f) * speedShare);
  float returnRate = def_.steerDegreesPerSecond;
  if (fromPlayer) {
    const float support = bankSupportRightMetresPerSecondSquared() * (in.steer < 0.0f ? -1.0f : 1.0f);
    lock = std::min(lock, playerSteerLockDegrees(forward, support));
    if (fromKeys && keyBend_.side != 0 && in.steer * static_cast<float>(keyBend_.side) > 0.0f)
      lock = std::min(lock, steerDegreesForCurvature(keyBend_.curvaturePerMetre));
    returnRate = std::max(returnRate, def_.steerReturnDegreesPerSecond);
  }
  const float target = in.steer * lock;
  const bool towardsCentre = std::abs(target) < std::abs(steerAngleDegrees_) || target * steerAngleDegrees_ < 0.0f;
  const float maxTurn = (towardsCentre ? returnRate : def_.steerDegreesPerSecond) * dt;
  steerAngleDegrees_ += std::clamp(target - steerAngleDegrees_, -maxTurn, maxTurn);
  // Bullet turns a wheel about +Y, so a positive angle steers towards +X, our right.
  const float steerRadians = glm::radians(steerAngleDegrees_);
  v.setSteeringValue(steerRadians, kFrontLeft);
  v.setSteeringValue(steerRadians, kFrontRight);

  if (wheelsOnGround() == 0) {
    const glm::quat r = transform().rotation();
    glm::vec3 local = glm::conjugate(r) * b.angularVelocity();
    const float keep = std::max(0.0f, 1.0f - kAirTiltDampingPerSecond * dt);
    local.x *= keep;
    local.z *= keep;
    b.setAngularVelocity(r * local);
  }
}

float CarController::playerSteerLockDegrees(float forwardMetresPerSecond,
                                            float bankSupportMetresPerSecondSquared) const {
  const float wheelbase = wheelbaseMetres(def_);
  const float v2 = std::max(forwardMetresPerSecond * forwardMetresPerSecond, 1e-3f);
  const float mu = def_.playerSteerGripShare * def_.grip;
  // On a bank at angle b leaning into the turn, a car held by friction mu turns with up to
  // g (tan b + mu) / (1 - mu tan b); leaning away it takes from the tyres, never all of them.
  const float tanBank = bankSupportMetresPerSecondSquared / kGravity;
  const float sideways = std::max(kGravity * (tanBank + mu) / std::max(1.0f - mu * tanBank, kMinBankDivisor),
                                  kMinTyreShareAgainstBank * mu * kGravity);
  // A wheelbase L at angle d turns on a circle of radius L / tan(d); sideways a = v^2 tan(d) / L.
  const float byGrip = std::atan(sideways * wheelbase / v2);
  // Turning at rate w needs tan(d) = w L / v.
  const float v = std::max(std::abs(forwardMetresPerSecond), 0.03f);
  const float byTurnRate = std::atan(glm::radians(def_.playerMaxTurnDegreesPerSecond) * wheelbase / v);
  const float degrees = glm::degrees(std::min(byGrip, byTurnRate));
  return std::min(degrees, def_.maxSteerAngleDegrees);
}

float CarController::steerDegreesForCurvature(float curvaturePerMetre) const {
  return std::min(glm::degrees(std::atan(std::max(curvaturePerMetre, 0.0f) * wheelbaseMetres(def_))),
                  def_.maxSteerAngleDegrees);
}

float CarController::bankSupportRightMetresPerSecondSquared() const {
  if (!vehicle_ || !vehicle_->vehicle) return 0.0f;
  glm::vec3 normal{0.0f};
  for (int i = 0; i < kWheelCount; ++i) {
    const btWheelInfo& w = vehicle_->vehicle->getWheelInfo(i);
    if (w.m_raycastInfo.m_isInContact) normal += toGlm(w.m_raycastInfo.m_contactNormalWS);
  }
  if (glm::length(normal) < 1e-3f) return 0.0f;
  normal = glm::normalize(normal);
  const glm::vec3 right = transform().rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
  // Measured against gravity, not the car: a surface whose normal leans right of the vertical
  // pushes a car turning right towards the middle of its turn by g x tan(bank).
  const glm::vec3 flatRight = glm::normalize(glm::vec3(right.x, 0.0f, right.z) + glm::vec3(1e-6f, 0.0f, 0.0f));
  const float lean = glm::dot(normal, flatRight);
  const float vertical = std::max(normal.y, 0.5f);
  return kGravity * lean / vertical;
}

void CarController::lateUpdate() {
  if (!vehicle_ || !vehicle_->vehicle) return;
  // The wheels share their parent: its world-to-local matrix is worked out once, not per wheel
  // (the same sums as Transform::setPosition and setRotation, so the poses are the same).
  const core::Transform* parent = nullptr;
  glm::mat4 toLocal(1.0f);
  glm::quat toLocalRotation(1.0f, 0.0f, 0.0f, 0.0f);
  for (int i = 0; i < kWheelCount; ++i) {
    core::GameObject* m = wheelModels_[i].get();
    // A wreck's wheels that got their own bodies fall as debris and are no longer ours to move.
    if (!m || m->getComponent<RigidBody>()) continue;
    core::Transform& w = m->transform();
    if (i == 0 || w.parent() != parent) {
      parent = w.parent();
      toLocal = parent ? parent->worldToLocalMatrix() : glm::mat4(1.0f);
      toLocalRotation = parent ? glm::inverse(parent->rotation()) : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    const btTransform& t = vehicle_->vehicle->getWheelTransformWS(i);
    w.setLocalPosition(parent ? glm::vec3(toLocal * glm::vec4(toGlm(t.getOrigin()), 1.0f)) : toGlm(t.getOrigin()));
    w.setLocalRotation(parent ? toLocalRotation * toGlm(t.getRotation()) : toGlm(t.getRotation()));
  }
}

CarController& addCar(core::GameObject& object, const CarDefinition& definition) {
  object.addComponent<RigidBody>(physics::BodyDefinition{
      .massKg = definition.massKg, .centreOfMassMetres = definition.centreOfMassMetres, .canSleep = false});
  object.addComponent<physics::BoxCollider>(definition.chassisSizeMetres);
  return object.addComponent<CarController>(definition);
}

}  // namespace velmora::engine::vehicle
