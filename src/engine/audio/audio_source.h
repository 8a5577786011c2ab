#pragma once
// A sound player on a scene object. It keeps time on the real clock, so music and effects go
// on through a pause (time scale 0) as they do on a phone; a clip that does not loop stops
// after its length. Sound goes out through the world's AudioMixer service, if there is one.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_output.h"
#include "engine/core/component.h"

namespace velmora::engine::audio {

class AudioSource : public core::Component {
  VELMORA_COMPONENT(AudioSource)
 public:
  explicit AudioSource(SharedClip startClip = nullptr) : clip(std::move(startClip)) {}

  SharedClip clip;           // what play() plays; a change takes effect at the next play()
  bool loop = false;         // read at play(), like clip
  bool playOnAwake = false;  // plays each time the object becomes active

  float volume() const { return volume_; }
  void setVolume(float volume);  // clamped to 0..1
  bool mute() const { return mute_; }
  void setMute(bool mute);  // silent, yet playing and keeping time
  float pitch() const { return pitch_; }
  // Speed and pitch, 1 as recorded, clamped to 0.1..5; kept across plays. A clip at pitch 2
  // ends in half its length, and time() runs at that speed too.
  void setPitch(float pitch);

  // From the start, also when already playing; logged and ignored without a clip or while inactive.
  void play();
  // As play(), fromSeconds into the clip (wrapped when it loops): cars of one kind start their
  // loops at different points, so they never sound in phase.
  void playFrom(float fromSeconds);

  // Placed in the scene: beyond maxDistanceMetres an AudioListener silences it, and nearer it
  // is panned and attenuated by where it stands. 0 (the default): heard everywhere, centred.
  float maxDistanceMetres = 0.0f;
  // What the listener worked out: a gain on the volume (0..1) and the stereo side (-1..1).
  void setPlacement(float gain, float pan);
  float placementGain() const { return placementGain_; }
  float pan() const { return pan_; }
  void stop();             // back to the start
  void pause();            // keeps the position
  void unPause();          // resumes a paused play
  bool isPlaying() const;  // false while paused, stopped or after a non-looping clip's end
  bool isPaused() const { return playing_ && paused_ && !finished(); }
  float time() const;  // seconds into the clip (kept while paused); 0 when stopped or ended

  void exposeFields(core::FieldSink& sink) const override;

 protected:
  void onEnable() override;
  void onDisable() override;  // stops, as a switched-off object falls silent
  void onDestroy() override;

 private:
  double now() const;
  double position() const;  // seconds since the start, loops included
  bool finished() const;
  float outputVolume() const { return mute_ ? 0.0f : volume_ * placementGain_; }

  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  float placementGain_ = 1.0f;
  float pan_ = 0.0f;
  bool mute_ = false;
  SharedClip playingClip_;  // clip and loop of the current play
  bool playingLoop_ = false;
  bool playing_ = false;
  bool paused_ = false;
  double startedAt_ = 0.0;  // real time the current run began
  double offset_ = 0.0;     // position when the current run began
  VoiceId voice_ = 0;
};

}  // namespace velmora::engine::audio
