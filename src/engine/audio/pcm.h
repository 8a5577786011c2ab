#pragma once
// Decoded sound: float samples, interleaved by channel, at the file's own rate. Mixers read
// clips as this; the WAV reader trusts no size beyond the file's end.
#include <filesystem>
#include <memory>
#include <vector>

namespace velmora::engine::audio {

struct Pcm {
  int rate = 44100;
  int channels = 1;             // 1 or 2
  std::vector<float> samples;   // -1..1, frames() * channels of them
  std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
};

using SharedPcm = std::shared_ptr<const Pcm>;

// A RIFF/WAVE file of 8-, 16- or 24-bit integer or 32-bit float samples, mono or stereo (more
// channels keep the first two); null for anything else or an unreadable file.
SharedPcm decodeWav(const std::filesystem::path& file);

}  // namespace velmora::engine::audio
