#pragma once
// A stand-in for a new player on the keys, the standard the first levels are held to: it holds
// accelerate all the time (it never brakes) and presses only full left, nothing or full right,
// toward the road's middle a little ahead, each press a novice's reaction time after it saw the
// need. It writes PlayerInput as the keys do, so the car steers with the player's lock. Add it to
// the player's car, then set the path (points along the road's middle, in driving order).
#include <deque>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/vehicle/road_line.h"

namespace velmora::engine::vehicle {

class NoviceBot : public core::Component {
  VELMORA_COMPONENT(NoviceBot)
 public:
  // Slower than a practised player's keys.
  static constexpr float kReactionSeconds = 0.2f;

  NoviceBot() = default;

  void setPath(core::GameObject* pointsParent);  // its active descendants, in hierarchy order

  int steerKey() const { return steerHeld_; }  // -1, 0 or 1

 protected:
  void onEnable() override;
  void onDisable() override;
  void fixedUpdate() override;

 private:
  int decide() const;

  RoadLine line_;
  std::deque<int> seen_;  // steer decisions not yet acted on, oldest first
  int steerHeld_ = 0;
};

}  // namespace velmora::engine::vehicle
