#pragma once
// Decoded sound: float samples, interleaved by channel, at the file's own rate. Mixers read
// clips as this; the WAV reader trusts no size beyond the file's end.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace velmora::engine::audio {

struct Pcm {
  int rate = 44100;
  int channels = 1;            // 1 or 2
  std::vector<float> samples;  // -1..1, frames() * channels of them
  std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
};

using SharedPcm = std::shared_ptr<const Pcm>;

// A RIFF/WAVE file of 8-, 16- or 24-bit integer or 32-bit float samples, mono or stereo (more
// channels keep the first two); null for anything else or an unreadable file.
SharedPcm decodeWav(const std::filesystem::path& file);

// Writes samples (-1..1, interleaved by channel, float or double) as a 16-bit PCM RIFF/WAVE
// file; false when the file cannot be written. The game's recordings and the generated clips
// share it, so both read back through decodeWav alike.
template <typename Sample>
bool writeWav16(const std::filesystem::path& file, int rate, int channels, const std::vector<Sample>& samples) {
  std::ofstream out(file, std::ios::binary);
  if (!out) return false;
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  const auto frameBytes = static_cast<std::uint16_t>(channels * 2);
  out.write("RIFF", 4);
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(static_cast<std::uint16_t>(channels));
  u32(static_cast<std::uint32_t>(rate));
  u32(static_cast<std::uint32_t>(rate) * frameBytes);
  u16(frameBytes);
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  for (Sample v : samples)
    u16(static_cast<std::uint16_t>(
        static_cast<std::int16_t>(std::lround(std::clamp(v, Sample(-1), Sample(1)) * Sample(32767)))));
  return static_cast<bool>(out);
}

}  // namespace velmora::engine::audio
