#include "game/level/run/autopilot_reset.h"

#include "engine/core/world.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/novice_bot.h"
#include "engine/vehicle/player_input.h"

namespace velmora::game::level {

void AutopilotReset::update() {
  auto* input = world().service<engine::vehicle::PlayerInput>();
  auto* car = gameObject().getComponent<engine::vehicle::CarController>();
  DrivenRun* r = run.get();
  // A computer at the wheel: the autopilot, or the novice bot that plays a new player.
  const auto* novice = gameObject().getComponent<engine::vehicle::NoviceBot>();
  const bool computerDrives = input && (input->autopilot || (novice && novice->enabled()));
  if (!computerDrives || !car || !r || !r->carIsDriven() || car->speedKmh() > kMovingKmh) {
    stillSeconds_ = 0.0f;
    return;
  }
  stillSeconds_ += world().time().deltaTime;
  if (stillSeconds_ < kStuckSeconds) return;
  stillSeconds_ = 0.0f;
  r->resetCarAsPlayer();
}

}  // namespace velmora::game::level
