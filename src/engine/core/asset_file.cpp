/*
 * Reads a whole asset into a string, from the package on Android or from a plain file elsewhere.
 * Both readAssetFile overloads and assetFileExists start at openAsset, which gives an owned SDL
 * stream, or an empty one with the reason in error. On the desktop it opens the descriptor itself,
 * so that the kind of file is settled before SDL gets it. The size limit is then applied twice: to
 * the reported size and to the bytes as they arrive.
 */
#include "engine/core/asset_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <SDL_rwops.h>

#ifndef __ANDROID__
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "engine/core/log.h"

namespace velmora::engine::core {

namespace {

// Closes the stream on each return path, the early ones for an oversized file included.
struct RwCloser {
  void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};
using RwFile = std::unique_ptr<SDL_RWops, RwCloser>;

std::string cannotRead(const char* why) { return std::string("cannot read the file (") + why + ")"; }

// Opens `file` for reading through RWops, or says why not.
RwFile openAsset(const std::filesystem::path& file, std::string& error) {
  if (file.empty()) {
    error = cannotRead("no name");
    return nullptr;
  }
#ifdef __ANDROID__
  // A relative path is an asset in the APK; SDL's Android RWops read it from the package.
  RwFile rw(SDL_RWFromFile(file.c_str(), "rb"));
  if (!rw) error = cannotRead(SDL_GetError());
  return rw;
#else
  // Non-blocking, so that opening a FIFO with no writer returns at once; refused below.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error = cannotRead(std::strerror(errno));
    return nullptr;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    error = S_ISREG(info.st_mode) ? cannotRead(std::strerror(errno)) : "not a regular file";
    ::close(fd);
    return nullptr;
  }
  std::FILE* stream = ::fdopen(fd, "rb");
  if (!stream) {
    error = cannotRead(std::strerror(errno));
    ::close(fd);
    return nullptr;
  }
  // Ownership climbs one layer at a time: descriptor, FILE, then RWops. SDL_TRUE makes closing the
  // RWops close the FILE and its descriptor too, so the stream is closed by hand only if this call
  // fails.
  RwFile rw(SDL_RWFromFP(stream, SDL_TRUE));
  if (!rw) {
    error = cannotRead(SDL_GetError());
    std::fclose(stream);
  }
  return rw;
#endif
}

}  // namespace

std::optional<std::string> readAssetFile(const std::filesystem::path& file, std::uintmax_t maxBytes,
                                         std::string& error) {
  RwFile rw = openAsset(file, error);
  if (!rw) return std::nullopt;
  const auto tooBig = [&]() -> std::optional<std::string> {
    error = "expected a file of at most " + std::to_string(maxBytes) + " bytes";
    return std::nullopt;
  };
  const Sint64 size = SDL_RWsize(rw.get());
  // A size of zero or below settles nothing, since SDL reports an unknown size as negative; the
  // loop then does the counting.
  if (size > 0 && static_cast<std::uintmax_t>(size) > maxBytes) return tooBig();
  std::string bytes;
  bytes.reserve(size > 0 ? static_cast<std::size_t>(size) : 0);
  char buffer[1 << 16];
  for (;;) {
    const std::size_t got = SDL_RWread(rw.get(), buffer, 1, sizeof buffer);
    if (got == 0) break;
    // Checked before appending, so the string never outgrows maxBytes: with a limit of 100000, a
    // first block of 65536 is kept and a second full one, making 131072, is refused.
    if (bytes.size() + got > maxBytes) return tooBig();
    bytes.append(buffer, got);
  }
  return bytes;
}

std::optional<std::string> readAssetFile(const std::filesystem::path& file) {
  std::string error;
  std::optional<std::string> bytes = readAssetFile(file, kMaxAssetFileBytes, error);
  if (!bytes) logWarn("{}: {}", file.string(), error);
  return bytes;
}

// Opens the file and closes it again at once; the reason for a refusal is dropped, not logged.
bool assetFileExists(const std::filesystem::path& file) {
  std::string error;
  return openAsset(file, error) != nullptr;
}

}  // namespace velmora::engine::core
