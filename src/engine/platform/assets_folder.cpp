#include "engine/platform/assets_folder.h"

#include <cstdlib>
#include <string_view>

#include <SDL.h>

namespace velmora::engine::platform {

namespace {
// The XDG base-directory default when $XDG_DATA_DIRS is unset or empty.
constexpr std::string_view kDefaultXdgDataDirs = "/usr/local/share/:/usr/share/";

std::filesystem::path envPath(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::filesystem::path(v) : std::filesystem::path();
}
}  // namespace

AssetSearch AssetSearch::fromEnvironment(std::filesystem::path given) {
  AssetSearch s;
  s.given = std::move(given);
  s.environment = envPath("VELMORA_ASSETS");
  if (char* base = SDL_GetBasePath()) {
    s.executableDir = base;
    SDL_free(base);
  }
  if (const char* xdg = std::getenv("XDG_DATA_DIRS")) s.xdgDataDirs = xdg;
  return s;
}

std::vector<std::filesystem::path> assetCandidates(const AssetSearch& s) {
  if (!s.given.empty()) return {s.given};
  std::vector<std::filesystem::path> out;
  if (!s.environment.empty()) out.push_back(s.environment);
  if (!s.executableDir.empty()) out.push_back(s.executableDir / ".." / "share" / "velmora" / "assets");
  std::string_view dirs = s.xdgDataDirs.empty() ? kDefaultXdgDataDirs : std::string_view(s.xdgDataDirs);
  while (!dirs.empty()) {
    const auto colon = dirs.find(':');
    const std::string_view dir = dirs.substr(0, colon);
    // Relative entries are ignored, as the base-directory rules ask.
    if (!dir.empty() && dir.front() == '/') out.push_back(std::filesystem::path(dir) / "velmora" / "assets");
    if (colon == std::string_view::npos) break;
    dirs.remove_prefix(colon + 1);
  }
  return out;
}

std::optional<std::filesystem::path> findAssetsFolder(const AssetSearch& search) {
  // A folder the player names is taken as it is (a test's assets may hold only a few files).
  if (!search.given.empty()) {
    std::error_code ec;
    if (std::filesystem::is_directory(search.given, ec)) return search.given;
    return std::nullopt;
  }
#ifdef __ANDROID__
  // The assets travel inside the package: their root is the package itself, an empty relative
  // path that the file layer's RWops read from the APK.
  return std::filesystem::path{};
#else
  for (const auto& candidate : assetCandidates(search)) {
    std::error_code ec;
    if (std::filesystem::is_directory(candidate / "levels", ec)) return candidate.lexically_normal();
  }
  return std::nullopt;
#endif
}

}  // namespace velmora::engine::platform
