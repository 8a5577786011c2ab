/*
 * Turns a clip name into a shared clip, first from the map and then from a sound file measured by
 * walking its WAV chunks. The result is stored even for a missing sound, so a name is searched for
 * and warned about once. define() writes to the same map, so a defined clip takes precedence over
 * a file.
 */
#include "engine/audio/audio_library.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "engine/core/asset_file.h"
#include "engine/core/log.h"

namespace velmora::engine::audio {
namespace {

// Lowest byte first: 0x10 0x27 0x00 0x00 gives 0x2710, or 10000. Each byte is widened before its
// shift so that the top one cannot run into a sign bit.
std::uint32_t readLe32(const std::array<unsigned char, 4>& b) {
  return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
}

// The playing time of a RIFF/WAVE file from its header: data bytes over bytes per second. Reads
// only chunk headers, and trusts no size beyond the file's end.
std::optional<float> wavLengthSeconds(const std::filesystem::path& file) {
  const std::optional<std::string> bytes = core::readAssetFile(file);
  if (!bytes) return std::nullopt;
  const std::string_view all(*bytes);
  auto le32 = [&all](std::size_t at) {
    return readLe32({static_cast<unsigned char>(all[at]), static_cast<unsigned char>(all[at + 1]),
                     static_cast<unsigned char>(all[at + 2]), static_cast<unsigned char>(all[at + 3])});
  };
  if (all.size() < 12 || all.substr(0, 4) != "RIFF" || all.substr(8, 4) != "WAVE") return std::nullopt;
  std::uint32_t byteRate = 0;
  std::optional<std::uint64_t> dataBytes;
  std::uint64_t at = 12;
  // Offsets are 64-bit and chunk sizes 32-bit, so a huge size carries the offset past the end and
  // stops the loop instead of wrapping.
  while (!dataBytes && at + 8 <= all.size()) {
    const std::string_view name = all.substr(at, 4);
    const std::uint64_t size = le32(at + 4);
    at += 8;
    if (name == "fmt ") {
      if (size < 12 || at + 12 > all.size()) break;
      byteRate = le32(at + 8);
    } else if (name == "data") {
      // A cut-off file counts only the bytes it has: 88200 claimed with 44100 left gives 44100,
      // which is 1 s at 44100 bytes per second.
      dataBytes = std::min<std::uint64_t>(size, all.size() - at);
      break;
    }
    // Chunks are padded to an even length.
    at += size + (size & 1);
  }
  // The loop stops at the data chunk, so a file whose format chunk comes later still has rate 0
  // and gets no length.
  if (!dataBytes || byteRate == 0) return std::nullopt;
  return static_cast<float>(static_cast<double>(*dataBytes) / byteRate);
}

}  // namespace

SharedClip AudioLibrary::define(std::string name, float lengthSeconds) {
  // A negative or NaN length becomes 0. Holders of a replaced clip keep the old one alive through
  // their shared pointer.
  auto clip = std::make_shared<const AudioClip>(AudioClip{name, std::max(0.0f, lengthSeconds), {}});
  clips_[std::move(name)] = clip;
  return clip;
}

SharedClip AudioLibrary::load(std::string_view name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  AudioClip clip{std::string(name), kDefaultLengthSeconds, {}};
  auto file = resources_ ? resources_->resolve(name) : std::nullopt;
  if (!file) {
    core::logWarn("sound {} not found; playing silence for {} s", name, kDefaultLengthSeconds);
  } else if (auto length = wavLengthSeconds(*file)) {
    clip.lengthSeconds = *length;
    clip.file = *file;
  } else {
    core::logWarn("sound {} has no readable WAV header; taking it as {} s long", name, kDefaultLengthSeconds);
    clip.file = *file;
  }
  auto shared = std::make_shared<const AudioClip>(std::move(clip));
  clips_.emplace(std::string(name), shared);
  return shared;
}

}  // namespace velmora::engine::audio
