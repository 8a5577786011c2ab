#pragma once
// Scenes by name and build index, each built by a builder function.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::engine::core {

class World;

struct SceneInfo {
  std::string name;
  int buildIndex = -1;
};

using SceneBuilder = std::function<void(World&)>;

class SceneRegistry {
 public:
  // Registers or replaces the scene of that name (and that build index).
  void add(std::string name, int buildIndex, SceneBuilder builder);
  std::optional<SceneInfo> find(std::string_view name) const;
  std::optional<SceneInfo> find(int buildIndex) const;
  const SceneBuilder* builder(std::string_view name) const;
  std::vector<SceneInfo> all() const;

 private:
  struct Entry {
    SceneInfo info;
    SceneBuilder builder;
  };
  std::vector<Entry> entries_;
};

}  // namespace velmora::engine::core
