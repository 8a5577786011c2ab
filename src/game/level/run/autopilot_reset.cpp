#include "game/level/run/autopilot_reset.h"

#include "engine/core/world.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/player_input.h"

namespace velmora::game::level {

void AutopilotReset::update() {
  auto* input = world().service<engine::vehicle::PlayerInput>();
  auto* car = gameObject().getComponent<engine::vehicle::CarController>();
  DrivenRun* r = run.get();
  if (!input || !input->autopilot || !car || !r || !r->carIsDriven() || car->speedKmh() > kMovingKmh) {
    stillSeconds_ = 0.0f;
    return;
  }
  stillSeconds_ += world().time().deltaTime;
  if (stillSeconds_ < kStuckSeconds) return;
  stillSeconds_ = 0.0f;
  r->resetCarAsPlayer();
}

}  // namespace velmora::game::level
