#pragma once
// The drivable car: a Bullet raycast vehicle on the object's RigidBody, with a simple engine and
// automatic gearbox, so that top speed and engine revolutions shape how it pulls. Its four wheels
// are scene objects: the wheel-collider objects (switch one off and that wheel no longer holds
// the car up, as the derby does to a wreck) and the visual wheel models that follow the wheels.
#include <array>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/vehicle/player_input.h"

class btRaycastVehicle;

namespace velmora::engine::physics {
class RigidBody;
}

namespace velmora::engine::vehicle {

enum Wheel : int { kFrontLeft = 0, kFrontRight = 1, kRearLeft = 2, kRearRight = 3 };
inline constexpr int kWheelCount = 4;

enum class DriveWheels { Front, Rear, All };

// The tuning of one car, from its template data. Lengths in the car object's frame, whose origin
// is the middle of the chassis box and whose +Z is forward.
struct CarDefinition {
  float massKg = 1200.0f;
  glm::vec3 centreOfMassMetres{0.0f, -0.25f, 0.05f};  // low, so landings do not roll it over
  glm::vec3 chassisSizeMetres{1.8f, 0.6f, 4.2f};
  float engineForceNewtons = 7000.0f;  // at the wheels, first gear, peak torque
  float brakeForceNewtons = 12000.0f;  // all four wheels together
  float handbrakeForceNewtons = 8000.0f;
  float topSpeedKmh = 160.0f;
  float reverseTopSpeedKmh = 35.0f;
  float maxEngineRpm = 7000.0f;
  float idleRpm = 900.0f;
  int gearCount = 5;
  DriveWheels driveWheels = DriveWheels::All;
  float maxSteerAngleDegrees = 32.0f;
  float steerDegreesPerSecond = 120.0f;  // how fast the wheels turn towards the asked angle
  float highSpeedSteerFraction = 0.35f;  // share of the steering angle left at top speed
  // The player's keys and buttons ask all or nothing, so their lock follows the speed: at most the
  // angle that turns the car with this share of what the tyres hold sideways (grip x g), plus
  // what a banked surface leaning into the turn carries (full lock when slow, a few degrees at
  // speed); the wheels come back to centre at steerReturnDegreesPerSecond when let go.
  float playerSteerGripShare = 1.2f;
  // Nor more than the angle that turns the car at this rate, so a late or long press at town
  // speeds swings the nose a little, not round.
  float playerMaxTurnDegreesPerSecond = 45.0f;
  float steerReturnDegreesPerSecond = 360.0f;
  float grip = 1.5f;                  // tyre friction coefficient
  float rearGripFactor = 1.1f;        // a bit more grip behind keeps the car from spinning
  float suspensionStiffness = 30.0f;  // per kilogram of car, Bullet's convention
  float suspensionCompression = 4.4f;
  float suspensionDamping = 2.3f;
  float suspensionRestLengthMetres = 0.3f;
  float suspensionTravelMetres = 0.2f;
  float rollInfluence = 0.1f;  // 0: side forces never roll the car; 1: fully
  float wheelRadiusMetres = 0.34f;
  float halfTrackMetres = 0.8f;
  float frontAxleMetres = 1.3f;
  float rearAxleMetres = -1.3f;
  float wheelMountHeightMetres = -0.1f;  // where the suspension meets the chassis
};

// A limit on the keys' lock for one step, from a guide that reads the road (side 0: none).
struct KeySteerBend {
  int side = 0;                    // +1 the road bends right, -1 left
  float curvaturePerMetre = 0.0f;  // the most a key held towards side turns the car (1 / radius)
  bool bends = false;              // the road ahead bends towards side (else: a key held on from one)
};

class CarController : public core::Component {
  VELMORA_COMPONENT(CarController)
 public:
  explicit CarController(CarDefinition definition = {});
  ~CarController() override;

  // For dumps and scripts: whether a driver is listened to, and the speed of the last step.
  VELMORA_FIELDS(acceptsInput_, speedKmh_)
  // For scripts, by the accessors' names.
  void exposeReadouts(core::FieldSink& sink) const override {
    sink.fields("acceptsInput, speedKmh", acceptsInput(), speedKmh());
  }

  const CarDefinition& definition() const { return def_; }

  // Off: the car rolls to a stop and every driver, player or computer, is ignored.
  bool acceptsInput() const { return acceptsInput_; }
  void setAcceptsInput(bool accepts) { acceptsInput_ = accepts; }
  // The brake share applied while input is off (0..1): by default the car rolls to a stop in a
  // few seconds; 1 stops it as a driver standing on the brakes would.
  void setBrakeWithoutInput(float share) { brakeWithoutInput_ = share; }

  // The player's car reads PlayerInput from the world; other cars are driven by setDriverInput.
  bool playerControlled() const { return playerControlled_; }
  void setPlayerControlled(bool player) { playerControlled_ = player; }
  // A computer driver's input for the coming steps; it wins over the player's keys. `asPlayer`
  // applies it as the player's keys are (a replayed run of the player's); `fromKeys` as steering
  // keys are, whose lock a road's bend may guide.
  void setDriverInput(const CarInput& input, bool asPlayer = false, bool fromKeys = false);
  void clearDriverInput();
  const CarInput& currentInput() const { return input_; }         // what the car used at the last step
  bool inputWasPlayers() const { return inputFromPlayer_; }       // ... and whether as the player's keys
  bool inputWasKeys() const { return inputFromKeys_; }            // ... and whether its steer was keys
  float steerAngleDegrees() const { return steerAngleDegrees_; }  // front wheels now, + right
  // The most the player's full steer turns the front wheels at this forward speed, on a surface
  // whose bank carries `bankSupportMetresPerSecondSquared` sideways into the turn asked for
  // (g x tan(bank) on a bank leaning into it, negative leaning away).
  float playerSteerLockDegrees(float forwardMetresPerSecond, float bankSupportMetresPerSecondSquared = 0.0f) const;
  // For the next step only: while the player's key (not a stick or wheel) steers towards
  // bend.side, the lock turns the car on no tighter a circle than the bend's curvature allows.
  void setKeySteerBend(const KeySteerBend& bend) { keyBend_ = bend; }
  // The steering angle that turns the car on a circle of this curvature (1 / radius), no slip.
  float steerDegreesForCurvature(float curvaturePerMetre) const;
  // Sideways acceleration a banked surface under the wheels carries into a turn to the right
  // (+ right, - left; 0 flat or in the air).
  float bankSupportRightMetresPerSecondSquared() const;

  float topSpeedKmh() const { return topSpeedKmh_; }
  void setTopSpeedKmh(float kmh);
  float maxEngineRpm() const { return maxEngineRpm_; }
  void setMaxEngineRpm(float rpm);

  float speedKmh() const { return speedKmh_; }                         // ground speed, any direction
  float forwardSpeedMetresPerSecond() const { return forwardSpeed_; }  // along the car's nose
  float engineRpm() const { return rpm_; }                             // for the engine sound
  int gear() const { return gear_; }                                   // 1.., -1 reverse, 0 neutral
  bool wheelTouches(int wheel) const;                                  // its ray reaches the ground
  int wheelsOnGround() const;

  // The wheel-collider object and the visual model of a wheel (kFrontLeft ...); made as children
  // at awake unless the template set them before.
  core::GameObject* wheelCollider(int wheel) const;
  core::Transform* wheelModel(int wheel) const;
  void setWheelObjects(int wheel, core::GameObject* collider, core::GameObject* model);

  physics::RigidBody* body() const;

 protected:
  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void fixedUpdate() override;
  void lateUpdate() override;

 private:
  struct Vehicle;
  void ensureVehicle();
  void removeVehicle();
  void applyDrive(const CarInput& in, float dt, bool fromPlayer, bool fromKeys);
  void updateWheelSwitches();

  CarDefinition def_;
  bool acceptsInput_ = true;
  float brakeWithoutInput_ = 0.25f;
  bool playerControlled_ = false;
  bool hasDriverInput_ = false;
  bool driverInputAsPlayer_ = false;
  bool driverInputFromKeys_ = false;
  bool inputFromPlayer_ = false;
  bool inputFromKeys_ = false;
  CarInput driverInput_{};
  CarInput input_{};
  float topSpeedKmh_;
  float maxEngineRpm_;
  float dragPerSpeedSquared_ = 0.0f;
  float steerAngleDegrees_ = 0.0f;
  KeySteerBend keyBend_{};
  float speedKmh_ = 0.0f;
  float forwardSpeed_ = 0.0f;
  float rpm_ = 0.0f;
  int gear_ = 1;
  glm::vec3 lastPosition_{0.0f};
  bool hasLastPosition_ = false;
  core::Ref<physics::RigidBody> body_;
  std::unique_ptr<Vehicle> vehicle_;
  std::array<core::Ref<core::GameObject>, kWheelCount> wheelColliders_;
  std::array<core::Ref<core::GameObject>, kWheelCount> wheelModels_;
  std::array<bool, kWheelCount> wheelEnabled_{true, true, true, true};
};

// Makes a car on an object: its body, a chassis box collider and the controller.
CarController& addCar(core::GameObject& object, const CarDefinition& definition = {});

}  // namespace velmora::engine::vehicle
