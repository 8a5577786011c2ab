#pragma once
// Marks a coin of a stunt level with the checkpoint it stands for: picking the coin up moves
// the car's respawn point there.
#include "engine/core/component.h"

namespace velmora::game::level {

class NumberCoin : public engine::core::Component {
  VELMORA_COMPONENT(NumberCoin)

 public:
  int number = 0;  // index of the checkpoint in the player car's path

  VELMORA_FIELDS(number)
};

}  // namespace velmora::game::level
