/*
 * Turns sound names into shared clips and works out how long each one plays. load() answers from
 * the map first, then resolves a file and measures its WAV header, and falls back to a default
 * length when either step fails. define() skips the files and sets the entry directly, so a later
 * load() of that name returns the defined clip.
 */
#include "engine/audio/audio_library.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <optional>

#include "engine/core/log.h"

namespace velmora::engine::audio {
namespace {

// Puts the lowest byte first, whatever the machine's own order: 44 AC 00 00 in hex gives 0xAC44,
// which is 44100.
std::uint32_t readLe32(const std::array<unsigned char, 4>& b) {
  return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
}

// The playing time of a RIFF/WAVE file from its header: data bytes over bytes per second. Reads
// only chunk headers, and trusts no size beyond the file's end.
std::optional<float> wavLengthSeconds(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::error_code ec;
  const auto fileSize = std::filesystem::file_size(file, ec);
  if (ec) return std::nullopt;
  std::array<char, 12> riff{};
  if (!in.read(riff.data(), riff.size())) return std::nullopt;
  if (std::string_view(riff.data(), 4) != "RIFF" || std::string_view(riff.data() + 8, 4) != "WAVE") return std::nullopt;
  std::uint32_t byteRate = 0;
  std::optional<std::uint64_t> dataBytes;
  while (!dataBytes) {
    std::array<char, 4> id{};
    std::array<unsigned char, 4> sizeBytes{};
    if (!in.read(id.data(), 4) || !in.read(reinterpret_cast<char*>(sizeBytes.data()), 4)) break;
    const std::uint64_t size = readLe32(sizeBytes);
    const std::uint64_t at = static_cast<std::uint64_t>(in.tellg());
    const std::string_view name(id.data(), 4);
    if (name == "fmt ") {
      std::array<unsigned char, 12> fmt{};
      if (size < fmt.size() || !in.read(reinterpret_cast<char*>(fmt.data()), fmt.size())) break;
      // The byte rate sits 8 bytes into the format chunk. If the data chunk comes first, the rate
      // is still 0 and the file counts as unreadable.
      byteRate = readLe32({fmt[8], fmt[9], fmt[10], fmt[11]});
    } else if (name == "data") {
      // A size larger than the file is cut to what remains: a claim of 4,000,000,000 bytes with
      // 88,200 left counts as 88,200.
      dataBytes = std::min<std::uint64_t>(size, fileSize > at ? fileSize - at : 0);
      break;
    }
    // Chunks are padded to an even length.
    in.seekg(static_cast<std::streamoff>(at + size + (size & 1)));
  }
  if (!dataBytes || byteRate == 0) return std::nullopt;
  // For example, 176,400 data bytes at 88,200 bytes per second last 2 seconds.
  return static_cast<float>(static_cast<double>(*dataBytes) / byteRate);
}

}  // namespace

SharedClip AudioLibrary::define(std::string name, float lengthSeconds) {
  // The name is copied here because the next line moves it into the key. Negative lengths become
  // 0.
  auto clip = std::make_shared<const AudioClip>(AudioClip{name, std::max(0.0f, lengthSeconds), {}});
  // Replacing an entry affects later lookups only; whoever holds the earlier clip keeps it
  // unchanged.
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
  // Fallback clips are stored too, so a file that turns up later is not noticed under this name.
  clips_.emplace(std::string(name), shared);
  return shared;
}

}  // namespace velmora::engine::audio
