/*
 * Finds the home folder and, under it, the folder for logs. A variable without an absolute path
 * counts as unset, and an empty path is passed up to mean that nothing was found.
 */
#include "engine/platform/user_folders.h"

#include <cstdlib>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace velmora::engine::platform {

namespace {
std::filesystem::path absoluteEnv(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && v[0] == '/' ? std::filesystem::path(v) : std::filesystem::path();
}
}  // namespace

std::filesystem::path homeFolder() {
  if (auto home = absoluteEnv("HOME"); !home.empty()) return home;
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when it has no limit to report, so a fixed size stands in.
  std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && found->pw_dir[0] == '/')
    return found->pw_dir;
  return {};
}

std::filesystem::path stateFolder() {
  if (auto xdg = absoluteEnv("XDG_STATE_HOME"); !xdg.empty()) return xdg / "velmora";
  const auto home = homeFolder();
  // Appending to an empty home would give a relative path.
  return home.empty() ? home : home / ".local" / "state" / "velmora";
}

}  // namespace velmora::engine::platform
