/*
 * Works out playback from the clock instead of asking the output, so timing is the same with no
 * mixer at all. The position is offset_ plus the time since startedAt_ at the current pitch; play,
 * pause, unpause and pitch changes rewrite one or both of these. Volume, mute and placement are
 * kept here and sent on once a voice exists. The voice opens on the first play that finds a mixer
 * and is reused until destruction.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_mixer.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace velmora::engine::audio {

double AudioSource::now() const { return world().time().realtimeSinceStartup; }

double AudioSource::position() const {
  if (!playing_) return 0.0;
  // Started at 10 with offset_ 3, at time 12 and pitch 1.5 this is 3 + 2 * 1.5 = 6. While paused,
  // offset_ alone holds the position.
  return offset_ + (paused_ ? 0.0 : (now() - startedAt_) * pitch_);
}

// Worked out on request: playing_ stays true past the clip's end until stop(), so playing_ alone
// does not mean sound is still running.
bool AudioSource::finished() const { return playing_ && !playingLoop_ && position() >= playingClip_->lengthSeconds; }

bool AudioSource::isPlaying() const { return playing_ && !paused_ && !finished(); }

float AudioSource::time() const {
  if (!playing_ || finished()) return 0.0f;
  const double p = position();
  const double length = playingClip_->lengthSeconds;
  // A zero-length loop skips fmod, which would give NaN.
  return static_cast<float>(playingLoop_ && length > 0.0 ? std::fmod(p, length) : p);
}

void AudioSource::setVolume(float v) {
  volume_ = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
  if (auto* mixer = world().service<AudioMixer>(); mixer && voice_) mixer->setVolume(voice_, outputVolume());
}

void AudioSource::setMute(bool m) {
  mute_ = m;
  if (auto* mixer = world().service<AudioMixer>(); mixer && voice_) mixer->setVolume(voice_, outputVolume());
}

void AudioSource::play() { playFrom(0.0f); }

void AudioSource::setPlacement(float gain, float pan) {
  gain = std::isnan(gain) ? 0.0f : std::clamp(gain, 0.0f, 1.0f);
  pan = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
  // The listener calls this every frame, so an unchanged placement costs no mixer calls.
  if (gain == placementGain_ && pan == pan_) return;
  placementGain_ = gain;
  pan_ = pan;
  if (auto* mixer = world().service<AudioMixer>(); mixer && voice_) {
    mixer->setVolume(voice_, outputVolume());
    mixer->setPan(voice_, pan_);
  }
}

void AudioSource::playFrom(float fromSeconds) {
  if (!clip) {
    core::logWarn("audio source {} has no clip to play", name());
    return;
  }
  if (!isActiveAndEnabled()) {
    core::logWarn("audio source {} cannot play while inactive", name());
    return;
  }
  playingClip_ = clip;
  playingLoop_ = loop;
  playing_ = true;
  paused_ = false;
  startedAt_ = now();
  const double length = playingClip_->lengthSeconds;
  const double from = std::isfinite(fromSeconds) ? std::max(0.0, static_cast<double>(fromSeconds)) : 0.0;
  // Starting 7.5 s into a 2 s loop gives 1.5.
  offset_ = playingLoop_ && length > 0.0 ? std::fmod(from, length) : from;
  if (auto* mixer = world().service<AudioMixer>()) {
    if (!voice_) voice_ = mixer->openVoice();
    mixer->play(voice_, *playingClip_, outputVolume(), playingLoop_, static_cast<float>(offset_));
    if (pitch_ != 1.0f) mixer->setPitch(voice_, pitch_);
    if (pan_ != 0.0f) mixer->setPan(voice_, pan_);
  }
}

void AudioSource::setPitch(float pitch) {
  // Rasping through near-silence below 0.1 is never what a car sounds like; 5 is an engine
  // layer recorded at 1500 rpm at the top of the revolutions.
  pitch = std::clamp(pitch, 0.1f, 5.0f);
  if (pitch == pitch_) return;
  // What has played so far stays played at the old speed; only what follows runs at the new one.
  if (playing_ && !paused_) {
    // After 4 s at pitch 1, a change to 2 stores 4, and 3 s later the position is 10; scaling the
    // whole time would give 14. position() must run before startedAt_ moves.
    offset_ = position();
    startedAt_ = now();
  }
  pitch_ = pitch;
  if (auto* mixer = world().service<AudioMixer>(); mixer && voice_ && playing_) mixer->setPitch(voice_, pitch_);
}

void AudioSource::stop() {
  if (!playing_) return;
  playing_ = false;
  paused_ = false;
  offset_ = 0.0;
  if (auto* mixer = world().service<AudioMixer>(); mixer && voice_) mixer->stop(voice_);
}

void AudioSource::pause() {
  if (!isPlaying()) return;
  // Read before paused_ is set, since position() leaves out the running time once paused.
  offset_ = position();
  paused_ = true;
  if (auto* mixer = world().service<AudioMixer>(); mixer && voice_) mixer->pause(voice_);
}

void AudioSource::unPause() {
  if (!isPaused()) return;
  // Restarts the clock so that the time spent paused is not counted.
  startedAt_ = now();
  paused_ = false;
  if (auto* mixer = world().service<AudioMixer>(); mixer && voice_) mixer->resume(voice_);
}

void AudioSource::exposeFields(core::FieldSink& sink) const {
  sink.field("clip", clip ? clip->name : std::string());
  sink.field("volume", static_cast<double>(volume_));
  sink.field("loop", loop);
  sink.field("mute", mute_);
  sink.field("isPlaying", isPlaying());
}

void AudioSource::onEnable() {
  // Checking clip here avoids the warning that playFrom() logs without one.
  if (playOnAwake && clip) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::onDestroy() {
  if (auto* mixer = world().service<AudioMixer>(); mixer && voice_) mixer->closeVoice(voice_);
  voice_ = 0;
}

}  // namespace velmora::engine::audio
