#pragma once
// The computer at the player's wheel in the derby (with `autopilot on` or --autopilot): it rams
// the opponents, goes for a health pick-up when low, turns back towards its start when the floor
// ends ahead (an arena's edge or a drop), and fires a rocket whenever it has one and the rocket
// button could be pressed. The driving is the car's Autopilot chasing a tag; this component only
// picks the tag and presses the button.
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/interface_ref.h"
#include "engine/core/ref.h"
#include "game/derby/derby_run.h"

namespace velmora::game::derby {

class DerbyAutopilot : public engine::core::Component {
  VELMORA_COMPONENT(DerbyAutopilot)

 public:
  engine::core::InterfaceRef<DerbyRun> run;  // handed over by the run that spawns the car

  static constexpr int kLowHealth = 40;          // at or below it the car goes for health
  static constexpr float kRocketGapSeconds = 3.0f;  // between two rockets, so one can land first
  static constexpr float kRetreatSeconds = 1.5f;    // driving home after the floor ended ahead
  static constexpr std::string_view kHomeTag = "DerbyAutopilotHome";

  bool retreating() const { return retreat_ > 0.0f; }

 protected:
  void fixedUpdate() override;

 private:
  bool floorEndsAhead() const;
  void chase(std::string_view tag, engine::core::GameObject* now);
  float sinceRocket_ = 0.0f;
  float retreat_ = 0.0f;
  engine::core::Ref<engine::core::GameObject> home_;  // a mark on the car's start, made at its first step
};

}  // namespace velmora::game::derby
