#pragma once
// The mix of a headless run, rendered as it would reach the speakers: the game's voices go to
// one SoftwareMixer, and each frame of virtual time mixes that many output frames into memory.
// It outlives the runs of the game it records (a restart connects again), so a script's whole
// sound is one recording; tests analyse it and `--sound-out` writes it as a WAV file.
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/audio/software_mixer.h"

namespace velmora::engine::audio {

class SoundRecorder {
 public:
  explicit SoundRecorder(int rate = SoftwareMixer::kDefaultRate) : mix_(rate) {}

  // An output for one run's AudioMixer; it sends every voice to this recorder's mix.
  std::unique_ptr<AudioOutput> connect();
  // Mixes seconds of sound onto the recording (fractions of a frame carry over).
  void advance(double seconds);

  const std::vector<float>& samples() const { return samples_; }  // stereo, interleaved
  std::size_t frames() const { return samples_.size() / 2; }
  int rate() const { return mix_.rate(); }
  SoftwareMixer& mixer() { return mix_; }

  // 16-bit stereo PCM; false when the file cannot be written.
  bool writeWav(const std::filesystem::path& file) const;

 private:
  SoftwareMixer mix_;
  std::vector<float> samples_;
  double owedFrames_ = 0.0;
};

}  // namespace velmora::engine::audio
