#pragma once
// The computer driver: drives its car's CarController along a waypoint container (laps) or after
// a target (chase), slows for corners and brake zones, backs out when stuck and puts the car back
// at its reset pose when it enters a zone with the reset-zone tag its game gives it.
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/vehicle/player_input.h"

namespace velmora::engine::vehicle {

class CarController;

enum class DriverMode { FollowWaypoints, ChaseTarget };

// When a car counts as stuck it backs up after reverseAfterSeconds and drives on again after
// forwardAfterSeconds of being stuck, or as soon as it reaches forwardAtSpeedKmh.
struct StuckRecovery {
  float reverseAfterSeconds;
  float forwardAfterSeconds;
  float forwardAtSpeedKmh;
};
inline constexpr StuckRecovery kRaceStuckRecovery{10.0f, 18.0f, 25.0f};
inline constexpr StuckRecovery kDerbyStuckRecovery{1.0f, 7.0f, 15.0f};
// Stuck: no faster than this and creeping ahead slower than kStuckForwardMetresPerSecond.
inline constexpr float kStuckSpeedKmh = 5.0f;
inline constexpr float kStuckForwardMetresPerSecond = 1.0f;

struct Pose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// A zone (trigger) that holds computer drivers to targetSpeedKmh while they are inside.
class BrakeZone : public core::Component {
  VELMORA_COMPONENT(BrakeZone)
 public:
  explicit BrakeZone(float speedKmh = 40.0f) : targetSpeedKmh(speedKmh) {}
  float targetSpeedKmh;
  VELMORA_FIELDS(targetSpeedKmh)
};

class AiCarController : public core::Component {
  VELMORA_COMPONENT(AiCarController)
 public:
  AiCarController() = default;

  // Waypoints are the container's active descendants in hierarchy order (the container itself not).
  void setWaypointContainer(core::GameObject* container);
  core::GameObject* waypointContainer() const { return container_.get(); }
  const std::vector<core::Ref<core::GameObject>>& waypoints() const { return waypoints_; }
  void refreshWaypoints();  // after the container's children changed
  int currentWaypoint() const { return currentWaypoint_; }
  void setCurrentWaypoint(int index);
  // Joins the line at the nearest waypoint ahead of the car, or the nearest at all.
  void joinNearestAhead();
  int laps() const { return laps_; }  // times the last waypoint was passed
  // A looping line (a race's laps) goes on at the first waypoint after the last; an open one (a
  // stunt route to its finish) is driven straight on past its last point, at full speed.
  bool loops() const { return loops_; }
  void setLoops(bool loops) { loops_ = loops; }

  DriverMode mode() const { return mode_; }
  void setMode(DriverMode mode) { mode_ = mode; }
  core::GameObject* target() const { return target_.get(); }
  void setTarget(core::GameObject* target) { target_ = target; }
  float maxSpeedKmh() const { return maxSpeedKmh_; }
  void setMaxSpeedKmh(float kmh) { maxSpeedKmh_ = kmh; }
  int passRadiusMetres() const { return passRadiusMetres_; }  // a waypoint counts as passed closer than this
  void setPassRadiusMetres(int metres) { passRadiusMetres_ = metres; }

  // The derby setting: derby stuck-recovery values instead of the race ones.
  bool derbyMode() const { return derbyMode_; }
  void setDerbyMode(bool derby) { derbyMode_ = derby; }
  const StuckRecovery& stuckRecovery() const { return derbyMode_ ? kDerbyStuckRecovery : kRaceStuckRecovery; }
  float stuckSeconds() const { return stuckSeconds_; }
  bool reversing() const { return reversing_; }

  bool inBrakeZone() const { return inBrakeZone_; }
  float brakeZoneSpeedKmh() const { return brakeZoneSpeedKmh_; }

  // First waypoint at start, then the waypoint passed last.
  const Pose& resetPose() const { return resetPose_; }
  void setResetPose(const Pose& pose) { resetPose_ = pose; }
  // Puts the car at the reset pose now; its velocity stays only when keepVelocity.
  void resetToPose(bool keepVelocity);

  // The tag of the zones that put the car back; the game names it, the engine knows no game tag.
  // Empty (the default): no zone does.
  const std::string& resetZoneTag() const { return resetZoneTag_; }
  void setResetZoneTag(std::string tag) { resetZoneTag_ = std::move(tag); }
  // Off for the player's autopilot: the player's own car rules handle the reset zones.
  bool handlesResetZones() const { return handlesResetZones_; }
  void setHandlesResetZones(bool handles) { handlesResetZones_ = handles; }

  // Advising, the driver decides every step as always but leaves the car to someone else (the
  // keyboard bot presses keys after it); decision() is what it would have driven.
  bool advising() const { return advising_; }
  void setAdvising(bool advising) { advising_ = advising; }
  const CarInput& decision() const { return decision_; }

  VELMORA_FIELDS(currentWaypoint_, laps_, maxSpeedKmh_, passRadiusMetres_, derbyMode_, stuckSeconds_, reversing_,
                 inBrakeZone_, brakeZoneSpeedKmh_, target_)
  // For scripts, by the accessor's name.
  void exposeReadouts(core::FieldSink& sink) const override { sink.fields("currentWaypoint", currentWaypoint()); }

  void onTriggerEnter(core::GameObject& other) override;
  void onTriggerExit(core::GameObject& other) override;

 protected:
  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onDisable() override;

 private:
  CarController* car() const;
  glm::vec3 aimPoint(float& cornerSpeedKmh) const;
  // How far the line turns at waypoint `index`, in degrees, between the points before, at and
  // after it; worked out again only when one of them moved.
  float cornerDegrees(int index, glm::vec3 before, glm::vec3 at, glm::vec3 after) const;
  void drive(CarController& car, const CarInput& input);

  core::Ref<core::GameObject> container_;
  std::vector<core::Ref<core::GameObject>> waypoints_;
  struct Corner {
    glm::vec3 before, at, after;
    float degrees;
    bool known;
  };
  mutable std::vector<Corner> corners_;  // by waypoint, the turns the driver plans with
  int currentWaypoint_ = 0;
  int laps_ = 0;
  bool loops_ = true;
  bool pastEnd_ = false;  // an open line's last point is behind
  DriverMode mode_ = DriverMode::FollowWaypoints;
  core::Ref<core::GameObject> target_;
  float maxSpeedKmh_ = 100.0f;
  int passRadiusMetres_ = 8;
  bool derbyMode_ = false;
  float stuckSeconds_ = 0.0f;
  bool reversing_ = false;
  bool inBrakeZone_ = false;
  float brakeZoneSpeedKmh_ = 0.0f;
  Pose resetPose_{};
  std::string resetZoneTag_;
  bool handlesResetZones_ = true;
  bool advising_ = false;
  CarInput decision_{};
};

// The computer driver of the player's car (the autopilot's, the keyboard bot's), added when the
// car has none; the player car's own code handles its reset zones.
AiCarController& playerCarDriver(core::GameObject& car);

}  // namespace velmora::engine::vehicle
