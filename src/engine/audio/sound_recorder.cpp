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

std::unique_ptr<AudioOutput> SoundRecorder::connect() { return std::make_unique<Forward>(mix_); }

void SoundRecorder::advance(double seconds) {
  if (!(seconds > 0.0)) return;
  owedFrames_ += seconds * mix_.rate();
  const auto frames = static_cast<std::size_t>(owedFrames_);
  owedFrames_ -= static_cast<double>(frames);
  const std::size_t at = samples_.size();
  samples_.resize(at + 2 * frames);
  mix_.mix(samples_.data() + at, frames);
}

bool SoundRecorder::writeWav(const std::filesystem::path& file) const {
  std::ofstream out(file, std::ios::binary);
  if (!out) return false;
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const auto dataBytes = static_cast<std::uint32_t>(samples_.size() * 2);
  const auto rate = static_cast<std::uint32_t>(mix_.rate());
  out.write("RIFF", 4);
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(2);  // stereo
  u32(rate);
  u32(rate * 4);
  u16(4);
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  for (float v : samples_)
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f))));
  return static_cast<bool>(out);
}

}  // namespace velmora::engine::audio
