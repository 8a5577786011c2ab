#pragma once
// The player's place in the race on the HUD, "2/6": one plus the opponents further along the
// level's road than the player's car, out of every car in the race, updated as cars pass; it
// holds still once the race is decided.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/vehicle/road_line.h"

namespace velmora::game::race {

class RaceModeIGM;

class RacePosition : public engine::core::Component {
  VELMORA_COMPONENT(RacePosition)
 public:
  engine::core::Ref<RaceModeIGM> run;  // set by the scene builder

  int place() const { return place_; }  // 1 = leading; 0 before the race has cars
  // "2/6".
  static std::string reading(int place, int cars);

 protected:
  void update() override;

 private:
  engine::vehicle::RoadLine road_;
  int place_ = 0;
};

}  // namespace velmora::game::race
