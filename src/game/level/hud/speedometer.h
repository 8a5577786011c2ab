#pragma once
// The HUD's speed readout, "87 KM/H", in every mode: the player's car's ground speed, on the Text
// of its own object, rounded to whole km/h (blank while there is no car).
#include <functional>

#include "engine/core/component.h"

namespace velmora::engine::core {
class GameObject;
}

namespace velmora::game::level {

class Speedometer : public engine::core::Component {
  VELMORA_COMPONENT(Speedometer)
 public:
  // Where the player's car is now (the run spawns and replaces it); set by the scene builder.
  std::function<engine::core::GameObject*()> playerCar;

  // "87 KM/H" for 87.4 km/h.
  static std::string reading(float kmh);

 protected:
  void update() override;
};

}  // namespace velmora::game::level
