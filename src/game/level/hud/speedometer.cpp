/*
 * Writes the player's car speed to the Text beside it each frame, asking for the car anew since it
 * can be replaced.
 */
#include "game/level/hud/speedometer.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "engine/vehicle/car_controller.h"

namespace velmora::game::level {

std::string Speedometer::reading(float kmh) {
  // Rounds to the nearest, so 87.5 reads 88; a negative speed reads 0.
  return std::to_string(static_cast<int>(std::lround(std::max(0.0f, kmh)))) + " KM/H";
}

void Speedometer::update() {
  auto* text = gameObject().getComponent<engine::ui::Text>();
  if (!text) return;
  engine::core::GameObject* car = playerCar ? playerCar() : nullptr;
  const auto* controller = car ? car->getComponent<engine::vehicle::CarController>() : nullptr;
  text->text = controller ? reading(controller->speedKmh()) : std::string();
}

}  // namespace velmora::game::level
