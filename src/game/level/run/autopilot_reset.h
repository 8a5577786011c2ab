#pragma once
// When a computer drives the player's car (the autopilot, the novice bot) and the car has not
// moved for a while (hung on a step, on its roof, nose against a rail), it presses the reset
// button as a player would; that costs a life like any reset.
#include "engine/core/component.h"
#include "engine/core/interface_ref.h"

namespace velmora::game::level {

// What a computer at the wheel of the player's car may ask of the run it drives in.
class DrivenRun {
 public:
  virtual ~DrivenRun() = default;
  // The run is on and the car is the player's to drive (not in the intro, not won, not frozen).
  virtual bool carIsDriven() const = 0;
  // Presses the run's reset button.
  virtual void resetCarAsPlayer() = 0;
};

class AutopilotReset : public engine::core::Component {
  VELMORA_COMPONENT(AutopilotReset)
 public:
  engine::core::InterfaceRef<DrivenRun> run;  // set by the run that spawns the car

  static constexpr float kStuckSeconds = 6.0f;
  static constexpr float kMovingKmh = 2.0f;

 protected:
  void update() override;

 private:
  float stillSeconds_ = 0.0f;
};

}  // namespace velmora::game::level
