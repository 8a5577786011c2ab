#include "engine/core/asset_file.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include <SDL_rwops.h>

namespace velmora::engine::core {

namespace {

struct RwCloser {
  void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};
using RwFile = std::unique_ptr<SDL_RWops, RwCloser>;

RwFile openAsset(const std::filesystem::path& file) {
  return RwFile(file.empty() ? nullptr : SDL_RWFromFile(file.string().c_str(), "rb"));
}

// The file's size, or -1 when it cannot be read: a folder opens on Linux but reads nothing (and
// tells a size of its own), so the first byte is read to be sure.
Sint64 readableSize(SDL_RWops* rw) {
  const Sint64 size = SDL_RWsize(rw);
  if (size <= 0) return size;
  char first = 0;
  if (SDL_RWread(rw, &first, 1, 1) != 1 || SDL_RWseek(rw, 0, RW_SEEK_SET) != 0) return -1;
  return size;
}

}  // namespace

std::optional<std::string> readAssetFile(const std::filesystem::path& file, std::size_t maxBytes, std::string* error) {
  auto fail = [error](std::string why) -> std::optional<std::string> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  RwFile rw = openAsset(file);
  if (!rw) return fail(std::string("cannot read the file (") + SDL_GetError() + ")");
  const Sint64 size = readableSize(rw.get());
  if (size < 0) return fail("cannot read the file (not a readable file)");
  if (static_cast<std::uint64_t>(size) > maxBytes)
    return fail("expected a file of at most " + std::to_string(std::max<std::size_t>(1, maxBytes >> 20)) + " MB");
  std::string bytes(static_cast<std::size_t>(size), '\0');
  std::size_t got = 0;
  while (got < bytes.size()) {
    const std::size_t n = SDL_RWread(rw.get(), bytes.data() + got, 1, bytes.size() - got);
    if (n == 0) return fail("cannot read the file (it ended early)");
    got += n;
  }
  return bytes;
}

bool assetFileExists(const std::filesystem::path& file) {
  RwFile rw = openAsset(file);
  if (!rw) return false;
  return readableSize(rw.get()) >= 0;
}

}  // namespace velmora::engine::core
