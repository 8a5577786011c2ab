/*
 * Forwards voice commands to the output, limiting volume and pan to their ranges and multiplying
 * in the master volume. voiceVolumes_ remembers each voice's own volume, so a master change can be
 * worked out anew for every open voice. A voice comes from openVoice(), may be played many times
 * and ends with closeVoice().
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace velmora::engine::audio {
namespace {
// The NaN test comes first because clamp would let NaN through.
float clampVolume(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
}  // namespace

AudioMixer::AudioMixer(std::unique_ptr<AudioOutput> output) { setOutput(std::move(output)); }

void AudioMixer::setOutput(std::unique_ptr<AudioOutput> output) {
  // output_ is never null after this, so the other methods call it unchecked.
  output_ = output ? std::move(output) : std::make_unique<NullAudioOutput>();
}

void AudioMixer::setMasterVolume(float volume) {
  masterVolume_ = clampVolume(volume);
  // A voice at 0.8 under master 0.5 goes out at 0.4, and at 0.8 again once master returns to 1.
  for (const auto& [voice, own] : voiceVolumes_) output_->setVolume(voice, own * masterVolume_);
}

int AudioMixer::playCount(std::string_view clipName) const {
  auto it = playsByClip_.find(clipName);
  return it == playsByClip_.end() ? 0 : it->second;
}

void AudioMixer::resetCounts() {
  totalPlays_ = 0;
  playsByClip_.clear();
}

VoiceId AudioMixer::openVoice() {
  const VoiceId v = nextVoice_++;
  voiceVolumes_[v] = 1.0f;
  return v;
}

void AudioMixer::closeVoice(VoiceId voice) {
  if (voiceVolumes_.erase(voice)) output_->stop(voice);
}

void AudioMixer::play(VoiceId voice, const AudioClip& clip, float volume, bool loop, float fromSeconds) {
  voiceVolumes_[voice] = clampVolume(volume);
  ++totalPlays_;
  ++playsByClip_[clip.name];
  output_->play(voice, clip, voiceVolumes_[voice] * masterVolume_, loop);
  // Seeking acts on a playing voice, so it must follow play().
  if (fromSeconds > 0.0f) output_->seek(voice, fromSeconds);
}

void AudioMixer::stop(VoiceId voice) { output_->stop(voice); }
void AudioMixer::pause(VoiceId voice) { output_->pause(voice); }
void AudioMixer::resume(VoiceId voice) { output_->resume(voice); }

void AudioMixer::setVolume(VoiceId voice, float volume) {
  // Needs an open voice: for an unknown one the index adds an entry that setMasterVolume() then
  // keeps updating.
  voiceVolumes_[voice] = clampVolume(volume);
  output_->setVolume(voice, voiceVolumes_[voice] * masterVolume_);
}

void AudioMixer::setPitch(VoiceId voice, float pitch) { output_->setPitch(voice, pitch); }
void AudioMixer::setPan(VoiceId voice, float pan) {
  output_->setPan(voice, std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f));
}

}  // namespace velmora::engine::audio
