/*
 * Turns the revolutions of the car on the same object into the pitch of its AudioSource, and does
 * nothing while either component is absent.
 */
#include "engine/vehicle/engine_sound.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/vehicle/car_controller.h"

namespace velmora::engine::vehicle {

float EngineSound::pitchFor(float engineRpm, float maxEngineRpm) const {
  // 3000 of 6000 rpm gives a share of 0.5 and, with the default pitches, 1.2; a maximum of 0 gives
  // idlePitch.
  const float share = maxEngineRpm > 0.0f ? std::clamp(engineRpm / maxEngineRpm, 0.0f, 1.0f) : 0.0f;
  return idlePitch + (maxPitch - idlePitch) * share;
}

void EngineSound::update() {
  auto* source = gameObject().getComponent<audio::AudioSource>();
  const auto* car = gameObject().getComponent<CarController>();
  if (!source || !car) return;
  source->setPitch(pitchFor(car->engineRpm(), car->maxEngineRpm()));
}

}  // namespace velmora::engine::vehicle
