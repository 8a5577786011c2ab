#pragma once
// The computer at the player's wheel in the derby (with `autopilot on` or --autopilot): it rams
// the opponents, goes for a health pick-up when low, and fires a rocket whenever it has one and
// the rocket button could be pressed. The driving is the car's Autopilot chasing a tag; this
// component only picks the tag and presses the button.
#include "engine/core/component.h"
#include "engine/core/interface_ref.h"
#include "game/derby/derby_run.h"

namespace velmora::game::derby {

class DerbyAutopilot : public engine::core::Component {
  VELMORA_COMPONENT(DerbyAutopilot)

 public:
  engine::core::InterfaceRef<DerbyRun> run;  // handed over by the run that spawns the car

  static constexpr int kLowHealth = 40;          // at or below it the car goes for health
  static constexpr float kRocketGapSeconds = 3.0f;  // between two rockets, so one can land first

 protected:
  void fixedUpdate() override;

 private:
  float sinceRocket_ = 0.0f;
};

}  // namespace velmora::game::derby
