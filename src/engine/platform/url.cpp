/*
 * Decides which addresses may be opened and, on the desktop, starts xdg-open with one. Checking
 * and launching are separate: launchWithXdgOpen does not call isOpenableUrl itself. Started
 * children go on a mutex-guarded list that the next launch goes through, so no launch waits for an
 * earlier xdg-open to finish.
 */
#include "engine/platform/url.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "engine/core/log.h"

extern char** environ;

namespace velmora::engine::platform {
namespace {

constexpr std::array<std::string_view, 2> kAllowedSchemes = {"https://", "market://"};

// Children of earlier launches; reaped without blocking so no zombie piles up in a long session.
std::mutex gChildrenMutex;
std::vector<pid_t> gChildren;

void reapFinishedChildren() {
  std::lock_guard lock(gChildrenMutex);
  // waitpid gives 0 while a child still runs, which keeps it listed. The pid (just collected) or
  // -1 (an error) drops the entry.
  std::erase_if(gChildren, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace

bool isOpenableUrl(std::string_view url) {
  if (url.size() > kMaxUrlLength) return false;
  bool schemeOk = false;
  for (std::string_view scheme : kAllowedSchemes) {
    if (url.size() > scheme.size() && url.substr(0, scheme.size()) == scheme) schemeOk = true;
  }
  if (!schemeOk) return false;
  for (char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte >= 0x7f) return false;
  }
  return true;
}

std::string printableUrl(std::string_view url) {
  std::string out;
  out.reserve(url.size());
  for (char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7f) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      // High half first, then low: a newline, 0x0a, comes out as \x0a.
      out += kHex[byte >> 4];
      out += kHex[byte & 0xf];
    } else {
      out += c;
    }
  }
  return out;
}

std::string findOnPath(std::string_view program) {
  const char* path = std::getenv("PATH");
  if (path == nullptr || program.empty() || program.find('/') != std::string_view::npos) return {};
  std::string_view rest = path;
  while (true) {
    const auto colon = rest.find(':');
    // The last entry has no colon, and substr(0, npos) then takes all that is left.
    // "/usr/bin::/bin" tries /usr/bin, then the current directory, then /bin.
    std::string dir(rest.substr(0, colon));
    if (dir.empty()) dir = ".";  // an empty PATH entry means the current directory
    const std::string candidate = dir + "/" + std::string(program);
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    if (colon == std::string_view::npos) return {};
    rest.remove_prefix(colon + 1);
  }
}

bool launchWithXdgOpen(const std::string& url) {
  reapFinishedChildren();
  const std::string program = findOnPath("xdg-open");
  if (program.empty()) {
    core::logWarn("cannot open url, xdg-open not found on PATH: {}", printableUrl(url));
    return false;
  }
  // argv, not a command line: the address reaches xdg-open as one argument, untouched by a shell.
  std::string arg0 = "xdg-open";
  std::string arg1 = url;
  char* argv[] = {arg0.data(), arg1.data(), nullptr};
  pid_t pid = 0;
  // The error number is the return value, not errno, hence strerror(rc) below. Success means only
  // that the process started.
  const int rc = posix_spawnp(&pid, arg0.c_str(), nullptr, nullptr, argv, environ);
  if (rc != 0) {
    core::logWarn("cannot open url, xdg-open failed to start ({}): {}", std::strerror(rc),
                  printableUrl(url));
    return false;
  }
  std::lock_guard lock(gChildrenMutex);
  gChildren.push_back(pid);
  return true;
}

}  // namespace velmora::engine::platform
