#pragma once
// Sound out of the speakers through SDL2_mixer, behind the audio model's output interface:
// each voice of the mixer plays on one mixer channel; clips load once from their WAV files.
// Pitch is a resampling effect on the channel that reads the clip itself at the voice's speed.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_output.h"

struct Mix_Chunk;

namespace velmora::engine::audio {

class SdlMixerOutput final : public AudioOutput {
 public:
  // Opens the audio device; nullptr (logged) when there is none, and the game plays on silent.
  static std::unique_ptr<SdlMixerOutput> open();
  ~SdlMixerOutput() override;
  SdlMixerOutput(const SdlMixerOutput&) = delete;
  SdlMixerOutput& operator=(const SdlMixerOutput&) = delete;

  void play(VoiceId voice, const AudioClip& clip, float volume, bool loop) override;
  void stop(VoiceId voice) override;
  void pause(VoiceId voice) override;
  void resume(VoiceId voice) override;
  void setVolume(VoiceId voice, float volume) override;
  void setPitch(VoiceId voice, float pitch) override;

  int loadedClipCount() const { return static_cast<int>(chunks_.size()); }

  struct Resampler;  // private to the .cpp; named here so the channels can own one each

 private:
  SdlMixerOutput() = default;
  int channelOf(VoiceId voice) const;  // -1 when the voice has no sound playing any more
  Mix_Chunk* chunk(const AudioClip& clip);

  std::map<std::string, Mix_Chunk*> chunks_;  // by file path, null for files that failed
  std::map<VoiceId, int> channels_;
  std::vector<VoiceId> owners_;  // which voice last started on each channel
  std::vector<std::unique_ptr<Resampler>> resamplers_;  // one per channel, read by the audio thread
  bool resampling_ = false;  // the device takes 16-bit samples, the format the resampler writes
};

}  // namespace velmora::engine::audio
