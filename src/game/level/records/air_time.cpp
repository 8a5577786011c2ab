#include "game/level/records/air_time.h"

#include <algorithm>
#include <cmath>

#include <spdlog/fmt/fmt.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/rigid_body.h"
#include "engine/vehicle/car_controller.h"
#include "game/state/records.h"

namespace velmora::game::level {

void AirTime::fixedUpdate() {
  auto* car = gameObject().getComponent<engine::vehicle::CarController>();
  if (!car) return;
  const glm::quat now = transform().rotation();
  // A car that came down on its roof or side has landed too, though no wheel touches: it has
  // stopped falling.
  const auto* body = car->body();
  const bool falling = !body || std::abs(body->velocity().y) > kStoppedMetresPerSecond;
  stoppedSteps_ = falling ? 0 : stoppedSteps_ + 1;
  const bool inAir = car->acceptsInput() && car->wheelsOnGround() == 0 && stoppedSteps_ < kStoppedSteps;
  if (inAir) {
    if (airSteps_ > 0) {
      // This step's turn in the car's own frame: about its side (x) a flip, its length (z) a roll.
      const glm::quat turn = glm::inverse(last_) * now;
      const float angle = glm::degrees(glm::angle(turn));
      const glm::vec3 axis = glm::axis(turn);
      if (std::isfinite(angle) && angle < 90.0f) {
        pitchDegrees_ += angle * axis.x;
        rollDegrees_ += angle * axis.z;
      }
    }
    ++airSteps_;
  } else if (airSteps_ > 0) {
    land();
  }
  last_ = now;
}

void AirTime::land() {
  // The steps spent standing still before the landing was seen were not in the air.
  const int steps = airSteps_ - std::min(airSteps_, stoppedSteps_ >= kStoppedSteps ? kStoppedSteps - 1 : 0);
  const float seconds = static_cast<float>(steps) * engine::core::Time::kFixedDeltaSeconds;
  const bool flip = std::abs(pitchDegrees_) >= kFlipDegrees || std::abs(rollDegrees_) >= kFlipDegrees;
  airSteps_ = 0;
  pitchDegrees_ = rollDegrees_ = 0.0f;
  if (seconds < kCalloutSeconds) return;
  const int centis = static_cast<int>(std::lround(seconds * 100.0f));
  const bool best = level > 0 && state::submitAirTime(level, centis);
  std::string line = fmt::format("AIR {:.1f} s", seconds);
  if (flip) line += "  FLIP";
  if (best) line += "  NEW BEST";
  engine::core::logInfo("air: {:.2f} s{}{}", seconds, flip ? ", a flip" : "", best ? ", the level's longest" : "");
  auto* t = callout.get();
  if (!t) return;
  t->text = line;
  t->gameObject().setActive(true);
  engine::core::Ref<engine::ui::Text> shown(t);
  invoke("HideAirCallout", kShownSeconds, [shown] {
    if (auto* s = shown.get()) s->gameObject().setActive(false);
  });
}

}  // namespace velmora::game::level
