#include "engine/core/resources.h"

#include <array>

#include "engine/core/asset_file.h"
#include "engine/core/log.h"

namespace velmora::engine::core {
namespace {
#ifdef __ANDROID__
// The assets' root is the package itself there: a relative path names an asset in the APK.
constexpr bool kEmptyRootIsThePackage = true;
#else
// An empty root is a missing assets folder: nothing resolves, and every fallback shows.
constexpr bool kEmptyRootIsThePackage = false;
#endif
constexpr std::array<std::string_view, 6> kExtensions = {"", ".png", ".txt", ".json", ".wav", ".ogg"};

// Resource paths come from code and level data; one that climbs out of assets/ or is absolute
// is refused rather than read.
bool isSafe(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
  if (path.find('\0') != std::string_view::npos) return false;
  std::filesystem::path p(path);
  for (const auto& part : p) {
    if (part == "..") return false;
  }
  return true;
}
}  // namespace

std::optional<std::filesystem::path> Resources::resolve(std::string_view path) const {
  if (!isSafe(path) || (root_.empty() && !kEmptyRootIsThePackage)) return std::nullopt;
  for (std::string_view ext : kExtensions) {
    std::filesystem::path candidate = root_ / (std::string(path) + std::string(ext));
    if (assetFileExists(candidate)) return candidate;
  }
  return std::nullopt;
}

std::optional<std::string> Resources::loadText(std::string_view path) const {
  auto file = resolve(path);
  if (!file) return std::nullopt;
  std::string error;
  std::optional<std::string> text = readAssetFile(*file, kMaxTextFileBytes, error);
  if (!text) logWarn("{}: {}", file->string(), error);
  return text;
}

Sprite Resources::loadSprite(std::string_view path) const {
  if (!exists(path)) return {};
  return Sprite{std::string(path)};
}

}  // namespace velmora::engine::core
