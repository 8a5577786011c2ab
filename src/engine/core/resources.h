#pragma once
// Resources by path from assets/ ("Flags/us_64", "NameCar", "ImageCar/Car_3"), with the
// exists-check that the game's fallbacks rely on. A path never leaves the assets folder.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::engine::core {

// A picture by resource path; drawing loads the pixels, the game only passes the reference.
struct Sprite {
  std::string path;
  bool empty() const { return path.empty(); }
  bool operator==(const Sprite&) const = default;
};

class Resources {
 public:
  explicit Resources(std::filesystem::path assetsDir = {}) : root_(std::move(assetsDir)) {}
  void setRoot(std::filesystem::path assetsDir) { root_ = std::move(assetsDir); }
  const std::filesystem::path& root() const { return root_; }

  // The file behind a resource path, trying the known extensions; empty for unsafe paths.
  std::optional<std::filesystem::path> resolve(std::string_view path) const;
  bool exists(std::string_view path) const { return resolve(path).has_value(); }
  std::optional<std::string> loadText(std::string_view path) const;
  // A picture reference if the resource exists, else an empty sprite.
  Sprite loadSprite(std::string_view path) const;

 private:
  std::filesystem::path root_;
};

}  // namespace velmora::engine::core
