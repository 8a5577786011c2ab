#include "game/derby/derby_autopilot.h"

#include "engine/core/world.h"
#include "engine/vehicle/autopilot.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/player_input.h"
#include "game/derby/player_derby_script.h"

namespace velmora::game::derby {

namespace core = engine::core;

namespace {
bool anyActiveTagged(core::World& world, std::string_view tag) {
  for (core::GameObject* o : world.liveObjects()) {
    if (o->activeInHierarchy() && o->compareTag(tag)) return true;
  }
  return false;
}
}  // namespace

void DerbyAutopilot::fixedUpdate() {
  const auto* input = world().service<engine::vehicle::PlayerInput>();
  DerbyRun* r = run.get();
  auto* pilot = gameObject().getComponent<engine::vehicle::Autopilot>();
  if (!input || !input->autopilot || !r || !pilot) return;
  sinceRocket_ += core::Time::kFixedDeltaSeconds;
  // Twice a second is as often as the autopilot retargets anyway.
  if (world().time().fixedStepCount % 25 == 0) {
    const auto* self = gameObject().getComponent<PlayerDerbyScript>();
    const bool low = self && self->Health <= kLowHealth;
    pilot->chaseTag = low && anyActiveTagged(world(), "life") ? "life" : "opponent";
  }
  // Only while the button could be pressed: the car is driven and the run is on.
  const auto* car = gameObject().getComponent<engine::vehicle::CarController>();
  const bool driven = car && car->acceptsInput() && !r->gameFinished();
  if (driven && r->rocketsLeft() > 0 && sinceRocket_ >= kRocketGapSeconds && anyActiveTagged(world(), "opponent")) {
    sinceRocket_ = 0.0f;
    r->ClickButtonRocket();
  }
}

}  // namespace velmora::game::derby
