#pragma once
// The game's global control settings, read by the driving HUD: which on-screen control steers.
namespace velmora::engine::vehicle {

struct ControlSettings {
  bool steeringWheelControl = false;  // the on-screen steering wheel instead of left/right buttons
  bool tiltControl = false;           // steering by tilting the phone
};

// The one set of control settings of the game; each new run of the app starts from the defaults.
ControlSettings& controlSettings();

}  // namespace velmora::engine::vehicle
