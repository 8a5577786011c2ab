#pragma once
// What a car sounds like when it hits something: every contact that starts (a wall, a rail, a
// car, the ground on its roof) is an impact at the speed the two met, and the player's car
// coming down on its wheels after a jump is a landing as hard as the fall was fast. Both go
// through the scene's SoundManager, which sets the loudness from the speed. The player's car
// is heard from inside it; another car (placed) where it is, and only its hits, not the
// player's (each pair of cars is heard once).
#include "engine/core/component.h"
#include "engine/core/contact.h"

namespace velmora::game::level {

class CarImpactSounds : public engine::core::Component {
  VELMORA_COMPONENT(CarImpactSounds)
 public:
  static constexpr float kAirborneSeconds = 0.3f;  // shorter hops over a kerb are no landing
  bool placed = false;                             // another car than the player's

 protected:
  void fixedUpdate() override;
  void onCollisionEnter(const engine::core::Collision& collision) override;

 private:
  float airborne_ = 0.0f;   // seconds with no wheel on the ground
  float fallSpeed_ = 0.0f;  // the downward speed at the last airborne step
};

}  // namespace velmora::game::level
