#pragma once
// The autopilot of the player's car: while PlayerInput::autopilot is on, a computer driver drives
// the car along a path of points (a level's checkpoints or waypoints) or after the nearest car
// with the chase tag; switched off, the player's input drives again. Add it to the player's car.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace velmora::engine::core {
class World;
}

namespace velmora::engine::vehicle {

class AiCarController;

class Autopilot : public core::Component {
  VELMORA_COMPONENT(Autopilot)
 public:
  Autopilot() = default;

  void setPath(core::GameObject* pointsParent);  // its active descendants, in hierarchy order
  core::GameObject* path() const { return path_.get(); }
  // Without a path it chases the nearest active object with this tag, which the game sets (the
  // engine knows no game tag); empty, it chases nothing.
  std::string chaseTag;
  float maxSpeedKmh = 120.0f;
  int passRadiusMetres = 8;
  // A stunt route ends at its finish and is driven on through it; a lap circuit loops.
  bool loopsPath = false;

  bool driving() const { return driving_; }  // the computer drives now

 protected:
  void fixedUpdate() override;
  void onDisable() override;

 private:
  AiCarController& driver();
  core::Ref<core::GameObject> path_;
  core::Ref<AiCarController> driver_;
  bool driving_ = false;
};

// Switches the autopilot for the player's car (`autopilot on|off`, --autopilot); needs the app's PlayerInput.
void setAutopilot(core::World& world, bool on);

}  // namespace velmora::engine::vehicle
