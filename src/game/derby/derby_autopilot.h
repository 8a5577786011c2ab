#pragma once
// The computer at the player's wheel in the derby (with `autopilot on` or --autopilot): it rams
// the opponents, goes for a health pick-up when low and for rocket ammunition when out of
// rockets, turns back towards its start when the floor
// ends ahead (an arena's edge or a drop), and fires a rocket whenever it has one and the rocket
// button could be pressed. The driving is the car's Autopilot chasing a tag; this component only
// picks the tag and presses the button.
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/interface_ref.h"
#include "engine/core/ref.h"
#include "game/derby/derby_run.h"

namespace velmora::game::derby {

class DerbyAutopilot : public engine::core::Component {
  VELMORA_COMPONENT(DerbyAutopilot)

 public:
  engine::core::InterfaceRef<DerbyRun> run;  // handed over by the run that spawns the car

  static constexpr int kLowHealthPercent = 75;   // at or below it (of full health) the car goes for health
  static constexpr float kRocketGapSeconds = 3.0f;  // between two rockets, so one can land first
  static constexpr int kFetchAmmoAtRockets = 2;     // at or below this many rockets it fetches ammunition
  static constexpr float kRetreatSeconds = 1.5f;    // driving home after the floor ended ahead
  static constexpr float kRetreatKmh = 15.0f;       // and at most this fast
  static constexpr float kSwerveSeconds = 1.0f;     // driving past a hazard block on the way
  static constexpr float kSwerveClearMetres = 4.5f; // beside the block: its half width and the car's
  static constexpr float kSwervePastMetres = 3.0f;  // and this far beyond its middle
  static constexpr float kSamePlaceMetres = 3.0f;   // pick-ups this close lie on one place
  static constexpr std::string_view kGoalTag = "DerbyAutopilotGoal";  // the mark it drives to

  bool retreating() const { return retreat_ > 0.0f; }

 protected:
  void fixedUpdate() override;

 private:
  bool floorEndsAhead() const;
  // A hazard block on the way within about a second, seen from the car's middle and its corners.
  engine::core::GameObject* hazardAhead() const;
  void chase(std::string_view tag, engine::core::GameObject* now);
  void goTo(glm::vec3 at);  // the goal mark there, and after it
  void pursue(std::string_view tag, engine::core::GameObject* pickUp);  // pickUp: a rocket pick-up to drive over
  engine::core::GameObject* nearestAmmo() const;
  float sinceRocket_ = 0.0f;
  float retreat_ = 0.0f;
  engine::core::Ref<engine::core::GameObject> goal_;  // where it drives when not after a car or a pick-up
  engine::core::Ref<engine::core::GameObject> pursued_;
  glm::vec3 pursuedAt_{0.0f}, givenUpAt_{0.0f};  // where the pursued and the given-up pick-up lay
  bool pursuingLife_ = false;
  float pursuedFor_ = 0.0f, lifeGivenUpFor_ = 0.0f, ammoGivenUpFor_ = 0.0f;
  glm::vec3 home_{0.0f};                              // the car's start: away from every edge
};

}  // namespace velmora::game::derby
