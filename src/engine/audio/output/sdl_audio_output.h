#pragma once
// The game's mix out of the speakers: an SDL audio device whose thread pulls the
// SoftwareMixer's float stereo, SDL converting to whatever the device takes.
#include <memory>

#include "engine/audio/software_mixer.h"

namespace velmora::engine::audio {

class SdlAudioOutput final : public AudioOutput {
 public:
  // Opens the audio device; nullptr (logged) when there is none, and the game plays on silent.
  static std::unique_ptr<SdlAudioOutput> open();
  ~SdlAudioOutput() override;
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  void play(VoiceId voice, const AudioClip& clip, float volume, bool loop) override {
    mix_.play(voice, clip, volume, loop);
  }
  void stop(VoiceId voice) override { mix_.stop(voice); }
  void pause(VoiceId voice) override { mix_.pause(voice); }
  void resume(VoiceId voice) override { mix_.resume(voice); }
  void setVolume(VoiceId voice, float volume) override { mix_.setVolume(voice, volume); }
  void setPitch(VoiceId voice, float pitch) override { mix_.setPitch(voice, pitch); }
  void setPan(VoiceId voice, float pan) override { mix_.setPan(voice, pan); }
  void seek(VoiceId voice, float seconds) override { mix_.seek(voice, seconds); }
  void fadeInNewSounds(float seconds) override { mix_.fadeInNewSounds(seconds); }

  const SoftwareMixer& mix() const { return mix_; }

 private:
  SdlAudioOutput() = default;
  static void pull(void* self, unsigned char* stream, int bytes);

  SoftwareMixer mix_;
  unsigned device_ = 0;
};

}  // namespace velmora::engine::audio
