#pragma once
// The engine's hum: the AudioSource on the car's object plays a looping hum whose pitch
// follows the revolutions of the car's CarController (on the same object), from idlePitch at
// a standstill to maxPitch at maxEngineRpm.
#include "engine/core/component.h"

namespace velmora::engine::vehicle {

class EngineSound : public core::Component {
  VELMORA_COMPONENT(EngineSound)
 public:
  float idlePitch = 0.6f;  // at 0 rpm; the car's idle revolutions lift it a little
  float maxPitch = 1.8f;   // at the engine's maximum revolutions

  // The pitch for revolutions out of the maximum, clamped to idlePitch..maxPitch.
  float pitchFor(float engineRpm, float maxEngineRpm) const;

 protected:
  void update() override;
};

}  // namespace velmora::engine::vehicle
