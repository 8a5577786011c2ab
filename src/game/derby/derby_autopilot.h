#pragma once
// The computer at the player's wheel in the derby (with `autopilot on` or --autopilot): it rams
// the opponents, goes for a health pick-up when low and for rocket ammunition when out of
// rockets, turns back towards its start when the floor ends ahead (an arena's edge or a drop;
// back the way it came when a drop lies between it and its start), drives round a wall it had
// to back out from, and fires a rocket whenever it has one and the rocket button could be
// pressed. The driving is the car's Autopilot chasing a tag; this component only picks the tag
// and presses the button.
#include <array>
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

  static constexpr int kLowHealthPercent = 75;        // at or below it (of full health) the car goes for health
  static constexpr float kRocketGapSeconds = 3.0f;    // between two rockets, so one can land first
  static constexpr int kFetchAmmoAtRockets = 2;       // at or below this many rockets it fetches ammunition
  static constexpr float kRetreatSeconds = 1.5f;      // driving home after the floor ended ahead
  static constexpr float kRetreatKmh = 15.0f;         // and at most this fast
  static constexpr float kSwerveSeconds = 1.0f;       // driving past a hazard block on the way
  static constexpr float kSwerveClearMetres = 4.5f;   // beside the block: its half width and the car's
  static constexpr float kSwervePastMetres = 3.0f;    // and this far beyond its middle
  static constexpr float kSamePlaceMetres = 3.0f;     // pick-ups this close lie on one place
  static constexpr float kRetreatBackMetres = 10.0f;  // back the way it came when home lies over a drop
  static constexpr float kDetourSeconds = 2.5f;       // driving round what it backed out from
  static constexpr int kGivenUpPlaces = 4;            // rocket places it leaves alone at once
  static constexpr std::string_view kGoalTag = "DerbyAutopilotGoal";  // the mark it drives to

  bool retreating() const { return retreat_ > 0.0f; }

 protected:
  void fixedUpdate() override;

 private:
  bool floorEndsAhead() const;
  bool floorUnder(glm::vec3 at) const;
  bool floorAllTheWay(glm::vec3 from, glm::vec3 to) const;
  // Home when the floor goes all the way there, else back the way it came: the drop may lie
  // between the car and its start (a deck beyond a bridge).
  glm::vec3 retreatPoint() const;
  // After backing out from a wall on the way to its target, a point to drive round it; false
  // when none is clear.
  bool detourPoint(glm::vec3& at) const;
  // A hazard block on the way within about a second, seen from the car's middle and its corners.
  engine::core::GameObject* hazardAhead() const;
  void chase(std::string_view tag, engine::core::GameObject* now);
  void goTo(glm::vec3 at);                                              // the goal mark there, and after it
  void pursue(std::string_view tag, engine::core::GameObject* pickUp);  // pickUp: a rocket pick-up to drive over
  engine::core::GameObject* nearestAmmo() const;
  float sinceRocket_ = 0.0f;
  float retreat_ = 0.0f;
  engine::core::Ref<engine::core::GameObject> goal_;  // where it drives when not after a car or a pick-up
  engine::core::Ref<engine::core::GameObject> pursued_;
  glm::vec3 pursuedAt_{0.0f};  // where the pursued pick-up lay
  // Rocket places given up, each with its own wait: giving up a second place (the way round to
  // the first was also blocked) must not bring the first one back at once.
  struct GivenUp {
    glm::vec3 at{0.0f};
    float seconds = 0.0f;
  };
  std::array<GivenUp, kGivenUpPlaces> ammoGivenUp_{};
  bool pursuingLife_ = false;
  bool wasReversing_ = false;
  float pursuedFor_ = 0.0f, lifeGivenUpFor_ = 0.0f;
  glm::vec3 home_{0.0f};  // the car's start: away from every edge
};

}  // namespace velmora::game::derby
