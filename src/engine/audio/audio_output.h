#pragma once
// Where sound goes. Headless runs use NullAudioOutput; the windowed build plugs in a device.
// Each playing source is one voice; volumes arrive with the master volume already applied.
#include <cstdint>

#include "engine/audio/audio_clip.h"

namespace velmora::engine::audio {

using VoiceId = std::uint32_t;  // 0 is never a voice

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual void play(VoiceId voice, const AudioClip& clip, float volume, bool loop) = 0;  // from the start
  virtual void stop(VoiceId voice) = 0;
  virtual void pause(VoiceId voice) = 0;
  virtual void resume(VoiceId voice) = 0;
  virtual void setVolume(VoiceId voice, float volume) = 0;  // 0..1
  // Playback speed and pitch together, as a tape runs faster: 1 as recorded, 2 an octave up.
  virtual void setPitch(VoiceId voice, float pitch) = 0;
  // Where the sound stands, -1 left to 1 right; 0, the middle, until told. Outputs without
  // stereo ignore it.
  virtual void setPan(VoiceId, float) {}
  // Jumps a playing voice to seconds into its clip (wrapped when it loops).
  virtual void seek(VoiceId, float) {}
  // Sounds that start within the next seconds rise to their volume by then, not at once: a new
  // scene fades in instead of starting with a jolt.
  virtual void fadeInNewSounds(float) {}
};

// Plays nothing; headless timing is kept by the sources themselves.
class NullAudioOutput final : public AudioOutput {
 public:
  void play(VoiceId, const AudioClip&, float, bool) override {}
  void stop(VoiceId) override {}
  void pause(VoiceId) override {}
  void resume(VoiceId) override {}
  void setVolume(VoiceId, float) override {}
  void setPitch(VoiceId, float) override {}
};

}  // namespace velmora::engine::audio
