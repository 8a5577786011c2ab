/*
 * Keeps the known scenes in the order they were added and answers lookups by a linear scan.
 */
#include "engine/core/scene.h"

#include <algorithm>

namespace velmora::engine::core {

// Removes before adding, so one call can drop two entries: with A at 1 and B at 4, add(B, 1)
// leaves only the new B. Negative indices never clash.
void SceneRegistry::add(std::string name, int buildIndex, SceneBuilder builder) {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [&](const Entry& e) {
                                  return e.info.name == name || (buildIndex >= 0 && e.info.buildIndex == buildIndex);
                                }),
                 entries_.end());
  entries_.push_back({{std::move(name), buildIndex}, std::move(builder)});
}

std::optional<SceneInfo> SceneRegistry::find(std::string_view name) const {
  for (auto& e : entries_) {
    if (e.info.name == name) return e.info;
  }
  return std::nullopt;
}

std::optional<SceneInfo> SceneRegistry::find(int buildIndex) const {
  for (auto& e : entries_) {
    if (e.info.buildIndex == buildIndex) return e.info;
  }
  return std::nullopt;
}

// The pointer leads into entries_, so the next add() may leave it dangling.
const SceneBuilder* SceneRegistry::builder(std::string_view name) const {
  for (auto& e : entries_) {
    if (e.info.name == name) return &e.builder;
  }
  return nullptr;
}

std::vector<SceneInfo> SceneRegistry::all() const {
  std::vector<SceneInfo> out;
  for (auto& e : entries_) out.push_back(e.info);
  return out;
}

}  // namespace velmora::engine::core
