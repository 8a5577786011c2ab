#pragma once
// A stand-in for a person on the keys, to prove a level can be driven that way: it follows the
// computer driver's judgement along a path but only presses what a keyboard has (steer full
// left, nothing or full right; accelerate, nothing or brake), and every press lands a reaction
// time after it saw the need. It writes PlayerInput as the keys do, so the car steers with the
// player's speed-sensitive lock. Add it to the player's car, then set the path.
#include <deque>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace velmora::engine::vehicle {

class AiCarController;

class KeyboardBot : public core::Component {
  VELMORA_COMPONENT(KeyboardBot)
 public:
  // A person's simple reaction time on the keys.
  static constexpr float kReactionSeconds = 0.15f;

  KeyboardBot() = default;

  void setPath(core::GameObject* pointsParent);  // its active descendants, in hierarchy order
  float maxSpeedKmh = 120.0f;
  int passRadiusMetres = 8;

  // The keys held now: -1, 0 or 1 each.
  int steerKey() const { return held_.steer; }
  int pedalKey() const { return held_.pedal; }  // 1 accelerate, -1 brake (or back up)

 protected:
  void onEnable() override;
  void onDisable() override;
  void fixedUpdate() override;

 private:
  struct Keys {
    int steer = 0;
    int pedal = 0;
  };
  AiCarController& advisor();
  Keys decide() const;

  core::Ref<core::GameObject> path_;
  core::Ref<AiCarController> advisor_;
  std::deque<Keys> seen_;  // decisions not yet acted on, oldest first
  Keys held_{};
};

}  // namespace velmora::engine::vehicle
