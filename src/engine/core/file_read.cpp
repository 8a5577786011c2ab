/*
 * Reads a whole regular file into a string with plain POSIX calls. It opens first and then
 * examines the open descriptor, so the file that was checked is the one that is read, even if the
 * name is pointed elsewhere meanwhile.
 */
#include "engine/core/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace velmora::engine::core {

std::optional<std::string> readRegularFile(const std::filesystem::path& file, std::uintmax_t maxBytes,
                                           std::string& error) {
  // Non-blocking, so that opening a FIFO with no writer returns at once; refused below.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error = std::string("cannot read the file (") + std::strerror(errno) + ")";
    return std::nullopt;
  }
  // Declared as soon as the open has succeeded, so each later return closes the descriptor.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info{};
  if (::fstat(fd, &info) != 0) {
    error = std::string("cannot read the file (") + std::strerror(errno) + ")";
    return std::nullopt;
  }
  if (!S_ISREG(info.st_mode)) {
    error = "not a regular file";
    return std::nullopt;
  }
  const auto tooBig = [&] {
    error = "expected a file of at most " + std::to_string(maxBytes) + " bytes";
    return std::nullopt;
  };
  // Turns away a file already known to be too big before any memory is reserved for it.
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return tooBig();
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      // A signal interrupted the call before it read anything, so trying again loses no bytes.
      if (errno == EINTR) continue;
      error = std::string("cannot read the file (") + std::strerror(errno) + ")";
      return std::nullopt;
    }
    if (got == 0) break;
    // The file may have grown since fstat: with a limit of 100, a reported size of 90 passes
    // above, but the read that brings the total to 120 is refused here. Exactly 100 is accepted.
    if (bytes.size() + static_cast<std::size_t>(got) > maxBytes) return tooBig();
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return bytes;
}

}  // namespace velmora::engine::core
