#pragma once
// The game's sound service (world.provide<AudioMixer>): master volume, the output device and a
// count of the sounds played, which tests and scripts read. It must outlive the world it serves.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_output.h"

namespace velmora::engine::audio {

class AudioMixer {
 public:
  // Takes the output; none means NullAudioOutput.
  explicit AudioMixer(std::unique_ptr<AudioOutput> output = nullptr);

  float masterVolume() const { return masterVolume_; }
  void setMasterVolume(float volume);  // clamped to 0..1; playing voices follow at once

  AudioOutput& output() { return *output_; }
  // At a scene's start: what starts playing in the next seconds fades in over them.
  void fadeInNewSounds(float seconds) { output_->fadeInNewSounds(seconds); }
  void setOutput(std::unique_ptr<AudioOutput> output);  // before any sound plays; none means NullAudioOutput

  int playCount() const { return totalPlays_; }    // plays since start or resetCounts
  int playCount(std::string_view clipName) const;  // plays of that clip
  void resetCounts();

  // Voices, used by AudioSource: one per source, opened on its first play.
  VoiceId openVoice();
  void closeVoice(VoiceId voice);  // stops it
  // volume before master; fromSeconds into the clip (0: the start).
  void play(VoiceId voice, const AudioClip& clip, float volume, bool loop, float fromSeconds = 0.0f);
  void stop(VoiceId voice);
  void pause(VoiceId voice);
  void resume(VoiceId voice);
  void setVolume(VoiceId voice, float volume);  // volume before master
  void setPitch(VoiceId voice, float pitch);
  void setPan(VoiceId voice, float pan);  // -1 left .. 1 right

 private:
  std::unique_ptr<AudioOutput> output_;
  float masterVolume_ = 1.0f;
  VoiceId nextVoice_ = 1;
  std::map<VoiceId, float> voiceVolumes_;  // each open voice's own volume
  int totalPlays_ = 0;
  std::map<std::string, int, std::less<>> playsByClip_;
};

}  // namespace velmora::engine::audio
