/*
 * Records the game's sound without a device. Calls made through the connected output reach mix_,
 * and advance renders the elapsed time onto the end of samples_, so a call is heard from the next
 * advance onwards.
 */
#include "engine/audio/sound_recorder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace velmora::engine::audio {
namespace {

class Forward final : public AudioOutput {
 public:
  explicit Forward(SoftwareMixer& to) : to_(to) {}
  void play(VoiceId v, const AudioClip& clip, float volume, bool loop) override { to_.play(v, clip, volume, loop); }
  void stop(VoiceId v) override { to_.stop(v); }
  void pause(VoiceId v) override { to_.pause(v); }
  void resume(VoiceId v) override { to_.resume(v); }
  void setVolume(VoiceId v, float volume) override { to_.setVolume(v, volume); }
  void setPitch(VoiceId v, float pitch) override { to_.setPitch(v, pitch); }
  void setPan(VoiceId v, float pan) override { to_.setPan(v, pan); }
  void seek(VoiceId v, float seconds) override { to_.seek(v, seconds); }
  void fadeInNewSounds(float seconds) override { to_.fadeInNewSounds(seconds); }

 private:
  SoftwareMixer& to_;
};

}  // namespace

// The returned output refers to mix_, so the recorder must outlive it.
std::unique_ptr<AudioOutput> SoundRecorder::connect() { return std::make_unique<Forward>(mix_); }

void SoundRecorder::advance(double seconds) {
  if (!(seconds > 0.0)) return;
  owedFrames_ += seconds * mix_.rate();
  const auto frames = static_cast<std::size_t>(owedFrames_);
  // The fraction carries over, so short steps do not drift: 1/64 s at 44100 Hz is 689.0625 frames,
  // and every sixteenth call yields 690.
  owedFrames_ -= static_cast<double>(frames);
  const std::size_t at = samples_.size();
  samples_.resize(at + 2 * frames);
  mix_.mix(samples_.data() + at, frames);
}

bool SoundRecorder::writeWav(const std::filesystem::path& file) const {
  return writeWav16(file, mix_.rate(), 2, samples_);
}

}  // namespace velmora::engine::audio
