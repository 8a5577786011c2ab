#pragma once
// The game's own mix: every voice read from its decoded clip at its pitch, panned, summed
// and put through a limiter, into 32-bit float stereo at the output rate. A device pulls it
// from its audio thread with mix(); tests and the headless renderer call mix() directly.
//
// Nothing clicks: each change of volume or pan ramps over a few milliseconds, a pause, stop
// or replay fades the old sound out, and a looping clip wraps reading across its end. Nothing
// clips: the limiter looks a little ahead and keeps every sample under kCeiling.
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/audio_output.h"
#include "engine/audio/pcm.h"

namespace velmora::engine::audio {

struct MixStats {
  float peak = 0.0f;              // largest |sample| written, after the limiter
  std::size_t limitedFrames = 0;  // frames the limiter turned down
  std::size_t framesMixed = 0;
};

class SoftwareMixer final : public AudioOutput {
 public:
  static constexpr int kDefaultRate = 44100;
  static constexpr float kCeiling = 0.891f;      // -1 dBFS: the loudest any sample gets
  static constexpr double kRampSeconds = 0.008;  // volume and pan changes, fades on stop and pause
  static constexpr double kLimiterLookaheadSeconds = 0.0015;
  static constexpr double kLimiterReleaseSeconds = 0.12;

  explicit SoftwareMixer(int rate = kDefaultRate);

  void play(VoiceId voice, const AudioClip& clip, float volume, bool loop) override;
  void stop(VoiceId voice) override;
  void pause(VoiceId voice) override;
  void resume(VoiceId voice) override;
  void setVolume(VoiceId voice, float volume) override;
  void setPitch(VoiceId voice, float pitch) override;
  void setPan(VoiceId voice, float pan) override;
  void seek(VoiceId voice, float seconds) override;
  void fadeInNewSounds(float seconds) override;

  // Writes frames stereo frames (2 * frames floats) of the mix. Thread-safe against the calls above.
  void mix(float* out, std::size_t frames);
  int rate() const { return rate_; }
  MixStats stats() const;
  int voiceCount() const;  // sounding voices, fading ones included

  // Clips come decoded from their files, once; a clip without one (or unreadable) plays silence.
  void provide(const std::string& file, SharedPcm pcm);  // tests: sound without a file

 private:
  struct Voice {
    SharedPcm pcm;
    double position = 0.0;                   // frames into the clip
    float pitch = 1.0f, targetPitch = 1.0f;  // pitch glides to its target, never steps
    bool loop = false;
    bool paused = false;
    bool ending = false;                   // fading out, then gone
    float gain = 0.0f, targetGain = 0.0f;  // gain ramps towards its target
    float pan = 0.0f, targetPan = 0.0f;    // -1 left .. 1 right
    float volume = 0.0f;                   // what the game asked for
    float riseStep = 0.0f;                 // gain per frame while rising (a scene's fade-in)
    bool fresh = true;                     // not mixed yet: pitch and pan are set, not glided to
  };
  void renderVoice(Voice& v, float* out, std::size_t frames);
  void limit(float* buf, std::size_t frames);
  void retire(VoiceId voice);

  const int rate_;
  const float rampStep_;    // gain change per frame at most
  const float pitchGlide_;  // share of the way to the target pitch per frame
  mutable std::mutex mutex_;
  std::map<VoiceId, Voice> voices_;
  std::vector<Voice> tails_;  // stopped or replaced sounds fading out
  std::map<std::string, SharedPcm> decoded_;

  // The limiter: audio delayed by its lookahead, the needed gain's running minimum over the
  // same window (a monotonic queue), a slow release and a box average that smooths the attack.
  std::size_t lookahead_;
  std::vector<float> delay_;   // 2 * lookahead_ samples
  std::vector<float> needed_;  // needed gain per frame in the window
  std::vector<std::size_t> minQueue_;
  std::size_t minHead_ = 0, minTail_ = 0;
  std::vector<float> box_;
  double boxSum_ = 0.0;
  float envelope_ = 1.0f;
  std::size_t at_ = 0;       // frames through the limiter
  std::size_t fadeEnd_ = 0;  // sounds starting before this frame rise until it
  float releaseStep_;
  MixStats stats_;
};

}  // namespace velmora::engine::audio
