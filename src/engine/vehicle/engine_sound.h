#pragma once
// A car's engine as you hear it: two looping layers, idle and on load, crossfaded by the
// throttle. Both follow the revolutions of the car's CarController (on
// the same object) in pitch over a wide range, dip briefly at each change up a gear (the
// clutch), and grow louder with throttle and revolutions. When nobody drives the car any more
// (its input is switched off under a result panel) the engine fades out; a car held before
// its first drive (a race's grid) idles.
//
// The layers play from two child objects made at its first frame ("EngineIdle", "EngineLoad"), so the
// car's own AudioSource stays free. A placed engine (maxDistanceMetres above 0) is panned and
// attenuated by the scene's AudioListener; each car gets its own slight detune and loop start
// from its name, so a field of the same car never sounds in phase.
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace velmora::engine::vehicle {

class EngineSound : public core::Component {
  VELMORA_COMPONENT(EngineSound)
 public:
  audio::SharedClip idleClip;  // the engine unloaded, recorded at idleReferenceRpm
  audio::SharedClip loadClip;  // the engine pulling, recorded at referenceRpm
  float referenceRpm = 3000.0f;
  // Lower: a recording played far below its own speed sounds muffled, and idling is low.
  float idleReferenceRpm = 1500.0f;
  float volume = 0.5f;             // at full throttle and the top of the revolutions
  float maxDistanceMetres = 0.0f;  // 0: heard everywhere (the player's own car)
  float detuneShare = 0.0f;        // up to this share off pitch, fixed per car (0.03: 3%)

  // The on-load layer's pitch at these revolutions, before the gear-change dip; 0.1..3. The
  // idle layer runs at the same speed relative to its own recording.
  float pitchFor(float engineRpm) const;
  // Loudness before volume: 0..1, from the throttle (0..1) and the share of maximum revolutions.
  static float loudnessFor(float throttle, float rpmShare);

  // What the layers play now, for dumps and tests.
  float currentPitch() const { return pitch_; }
  float currentLoudness() const { return loudness_; }
  float loadShare() const { return load_; }

 protected:
  void awake() override;
  void onEnable() override;
  void update() override;

 private:
  void makeLayers();
  void startLayers();

  core::Ref<audio::AudioSource> idle_, load_source_;
  bool made_ = false;
  bool everDriven_ = false;
  float detune_ = 1.0f;
  float startOffset_ = 0.0f;
  float rpm_ = 0.0f;    // smoothed revolutions
  float load_ = 0.0f;   // smoothed throttle, 0..1
  float drive_ = 1.0f;  // 1 while driven, fading to 0 when not
  float dip_ = 0.0f;    // seconds of clutch dip left
  int gear_ = 0;
  float pitch_ = 1.0f;
  float loudness_ = 0.0f;
};

}  // namespace velmora::engine::vehicle
