/*
 * Each fixed step compares the shared PlayerInput::autopilot flag with driving_, and the change
 * between them starts or stops a computer driver on the same car. Starting copies the settings
 * over and picks path or chase; stopping disables the driver, whose onDisable clears its input so
 * the player's counts again.
 */
#include "engine/vehicle/autopilot.h"

#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/vehicle/ai_car_controller.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/player_input.h"

namespace velmora::engine::vehicle {

namespace {

// Looking for the nearest opponent walks every object; twice a second is plenty for a chase.
constexpr std::int64_t kRetargetSteps = 25;

// Null when nothing matches or the tag is empty; the chasing driver then coasts. On equal
// distances the first found stays.
core::GameObject* nearestTagged(core::World& world, const std::string& tag, const core::GameObject& self) {
  core::GameObject* best = nullptr;
  if (tag.empty()) return best;
  float bestDistance = std::numeric_limits<float>::max();
  const glm::vec3 p = self.transform().position();
  for (core::GameObject* o : world.liveObjects()) {
    if (o == &self || !o->activeInHierarchy() || !o->compareTag(tag)) continue;
    const float d = glm::length(o->transform().position() - p);
    if (d < bestDistance) {
      bestDistance = d;
      best = o;
    }
  }
  return best;
}

}  // namespace

// Mid-drive this swaps only the waypoints; mode and looping are chosen when driving starts.
void Autopilot::setPath(core::GameObject* pointsParent) {
  path_ = pointsParent;
  if (driving_ && driver_) driver_->setWaypointContainer(pointsParent);
}

AiCarController& Autopilot::driver() {
  if (!driver_) driver_ = &playerCarDriver(gameObject());
  return *driver_;
}

void Autopilot::fixedUpdate() {
  const PlayerInput* input = world().service<PlayerInput>();
  const bool on = input && input->autopilot;
  if (!on) {
    if (driving_ && driver_) driver_->setEnabled(false);
    driving_ = false;
    return;
  }
  AiCarController& d = driver();
  // Runs once per switch-on, so later changes to the public settings wait for the next one.
  if (!driving_) {
    driving_ = true;
    d.setEnabled(true);
    d.setMaxSpeedKmh(maxSpeedKmh);
    d.setPassRadiusMetres(passRadiusMetres);
    if (core::GameObject* p = path_.get()) {
      d.setMode(DriverMode::FollowWaypoints);
      d.setWaypointContainer(p);
      d.setLoops(loopsPath);
      // Must follow setWaypointContainer, which fills the list searched here.
      d.joinNearestAhead();
    } else {
      d.setMode(DriverMode::ChaseTarget);
      d.setTarget(nearestTagged(world(), chaseTag, gameObject()));
    }
  }
  // Counts world steps: switched on at step 30, the next search comes at 50.
  if (d.mode() == DriverMode::ChaseTarget && world().time().fixedStepCount % kRetargetSteps == 0)
    d.setTarget(nearestTagged(world(), chaseTag, gameObject()));
}

// Clearing driving_ makes a later enable run the whole setup again.
void Autopilot::onDisable() {
  if (driving_ && driver_) driver_->setEnabled(false);
  driving_ = false;
}

void setAutopilot(core::World& world, bool on) {
  if (PlayerInput* input = world.service<PlayerInput>()) {
    input->autopilot = on;
    core::logInfo("autopilot {}", on ? "on" : "off");
  } else {
    core::logWarn("autopilot {}: the game has no player input", on ? "on" : "off");
  }
}

}  // namespace velmora::engine::vehicle
