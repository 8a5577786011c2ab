/*
 * Turns a WAV file's bytes into float samples from -1 to 1. decodeWav reads the whole file, walks
 * its chunks as far as the sample data, checks the format met on the way, then converts frame by
 * frame through sampleAt. An unreadable or unsupported file gives null, while a data chunk cut
 * short still yields the whole frames it has.
 */
#include "engine/audio/pcm.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/asset_file.h"

namespace velmora::engine::audio {
namespace {

// Lowest byte first, whatever the host's own order: bytes 44 AC give 0xAC44, which is 44100.
std::uint32_t le(const unsigned char* p, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= std::uint32_t(p[i]) << (8 * i);
  return v;
}

float sampleAt(const unsigned char* p, int bits, bool isFloat) {
  if (isFloat) {
    float f = 0.0f;
    std::memcpy(&f, p, 4);
    return std::isfinite(f) ? std::clamp(f, -1.0f, 1.0f) : 0.0f;
  }
  switch (bits) {
    case 8:
      return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
    case 16:
      return static_cast<float>(static_cast<std::int16_t>(le(p, 2))) / 32768.0f;
    case 24: {
      // Shifting up puts the sample's sign bit at the top and shifting back copies it down: bytes
      // 00 00 80 become -8388608, so -1.0.
      std::int32_t v = static_cast<std::int32_t>(le(p, 3) << 8) >> 8;
      return static_cast<float>(v) / 8388608.0f;
    }
    default:
      return 0.0f;
  }
}

}  // namespace

SharedPcm decodeWav(const std::filesystem::path& file) {
  // Through the one file layer, as every shipped file is read (a packed asset on Android).
  const std::optional<std::string> text = core::readAssetFile(file);
  if (!text) return nullptr;
  const std::vector<unsigned char> bytes(text->begin(), text->end());
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return nullptr;
  int format = 0, channels = 0, bits = 0;
  std::uint32_t rate = 0;
  const unsigned char* data = nullptr;
  std::size_t dataBytes = 0;
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::string_view id(reinterpret_cast<const char*>(bytes.data() + at), 4);
    const std::size_t size = le(bytes.data() + at + 4, 4);
    const std::size_t body = at + 8;
    const std::size_t avail = std::min(size, bytes.size() - body);
    if (id == "fmt " && avail >= 16) {
      format = static_cast<int>(le(bytes.data() + body, 2));
      channels = static_cast<int>(le(bytes.data() + body + 2, 2));
      rate = le(bytes.data() + body + 4, 4);
      bits = static_cast<int>(le(bytes.data() + body + 14, 2));
      // WAVE_FORMAT_EXTENSIBLE names the real format in its sub-format's first two bytes.
      if (format == 0xFFFE && avail >= 26) format = static_cast<int>(le(bytes.data() + body + 24, 2));
    } else if (id == "data") {
      // The walk ends here, so a format chunk has to come before the data; otherwise format is
      // still 0 and the check below returns null.
      data = bytes.data() + body;
      dataBytes = avail;
      break;
    }
    // Chunks are padded to an even length: one at 12 with size 5 has its body at 20 and the next
    // chunk at 26.
    at = body + size + (size & 1);
  }
  const bool isFloat = format == 3 && bits == 32;
  const bool isInt = format == 1 && (bits == 8 || bits == 16 || bits == 24);
  if (!data || channels < 1 || channels > 8 || rate < 1000 || rate > 384000 || !(isFloat || isInt)) return nullptr;
  const int step = bits / 8;
  const std::size_t frameBytes = static_cast<std::size_t>(step * channels);
  // The check above keeps frameBytes over zero. A partial last frame is dropped: 1003 bytes of
  // 16-bit stereo make 250 frames.
  const std::size_t frames = dataBytes / frameBytes;
  auto pcm = std::make_shared<Pcm>();
  pcm->rate = static_cast<int>(rate);
  pcm->channels = std::min(channels, 2);
  pcm->samples.resize(frames * static_cast<std::size_t>(pcm->channels));
  for (std::size_t f = 0; f < frames; ++f)
    for (int c = 0; c < pcm->channels; ++c)
      pcm->samples[f * static_cast<std::size_t>(pcm->channels) + static_cast<std::size_t>(c)] =
          sampleAt(data + f * frameBytes + static_cast<std::size_t>(c * step), bits, isFloat);
  return pcm;
}

}  // namespace velmora::engine::audio
