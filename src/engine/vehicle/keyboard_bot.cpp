#include "engine/vehicle/keyboard_bot.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/rigid_body.h"
#include "engine/vehicle/ai_car_controller.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/player_input.h"

namespace velmora::engine::vehicle {

namespace {

// Physics steps between seeing and pressing: the first whole step at or past the reaction time
// (one more when the driver it follows decides after it in the step).
const int kDelaySteps =
    static_cast<int>(std::ceil(KeyboardBot::kReactionSeconds / core::Time::kFixedDeltaSeconds - 1e-3f));
// A person steers for where the nose will point a moment on, not where it points now; without
// that, all-or-nothing keys pressed late swing the car from side to side.
constexpr float kLookAheadSeconds = 0.3f;
// Inside this many degrees off the line the keys stay off.
constexpr float kStraightDegrees = 1.5f;

}  // namespace

void KeyboardBot::setPath(core::GameObject* pointsParent) {
  path_ = pointsParent;
  if (enabled() && gameObject().activeInHierarchy()) {
    AiCarController& a = advisor();
    a.setWaypointContainer(pointsParent);
    a.joinNearestAhead();
  }
}

AiCarController& KeyboardBot::advisor() {
  if (!advisor_) advisor_ = &playerCarDriver(gameObject());
  return *advisor_;
}

void KeyboardBot::onEnable() {
  AiCarController& a = advisor();
  a.setAdvising(true);
  a.setEnabled(true);
  a.setMode(DriverMode::FollowWaypoints);
  a.setLoops(false);
  if (core::GameObject* p = path_.get()) {
    a.setWaypointContainer(p);
    a.joinNearestAhead();
  }
  seen_.clear();
  held_ = {};
}

void KeyboardBot::onDisable() {
  if (AiCarController* a = advisor_.get()) {
    a->setEnabled(false);
    a->setAdvising(false);
  }
  if (auto* input = world().service<PlayerInput>()) input->car = {};
  seen_.clear();
  held_ = {};
}

KeyboardBot::Keys KeyboardBot::decide() const {
  const AiCarController* a = advisor_.get();
  const CarController* car = gameObject().getComponent<CarController>();
  if (!a || !car) return {};
  const CarInput& want = a->decision();
  Keys k;
  k.pedal = want.throttle > 0.0f ? 1 : (want.throttle < 0.0f || want.brake > 0.0f ? -1 : 0);
  // The driver's steer is the angle to its aim point as a share of the full lock.
  float offDegrees = want.steer * car->definition().maxSteerAngleDegrees;
  if (const auto* body = gameObject().getComponent<physics::RigidBody>()) {
    // Turning right (+Y spin) brings a point on the right towards the nose.
    const bool reversing = want.throttle < 0.0f;
    if (!reversing) offDegrees -= glm::degrees(body->angularVelocity().y) * kLookAheadSeconds;
  }
  k.steer = offDegrees > kStraightDegrees ? 1 : (offDegrees < -kStraightDegrees ? -1 : 0);
  return k;
}

void KeyboardBot::fixedUpdate() {
  AiCarController* a = advisor_.get();
  if (!a) return;
  // Read each step, so settings made after the bot was added hold.
  a->setMaxSpeedKmh(maxSpeedKmh);
  a->setPassRadiusMetres(passRadiusMetres);
  seen_.push_back(decide());
  while (static_cast<int>(seen_.size()) > kDelaySteps) {
    held_ = seen_.front();
    seen_.pop_front();
  }
  if (auto* input = world().service<PlayerInput>()) {
    input->car.steer = static_cast<float>(held_.steer);
    input->steerFromKeys = true;
    input->car.throttle = held_.pedal > 0 ? 1.0f : 0.0f;
    input->car.brake = held_.pedal < 0 ? 1.0f : 0.0f;
    input->car.handbrake = 0.0f;
  }
}

}  // namespace velmora::engine::vehicle
