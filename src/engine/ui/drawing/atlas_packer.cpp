#include "engine/ui/drawing/atlas_packer.h"

#include <algorithm>

namespace velmora::engine::ui {

AtlasPacker::AtlasPacker(AtlasPackerDefinition definition) : def_(definition) {}

std::optional<glm::ivec2> AtlasPacker::add(glm::ivec2 size) {
  if (size.x <= 0 || size.y <= 0) return std::nullopt;
  const int w = size.x + 2 * def_.gutter, h = size.y + 2 * def_.gutter;
  if (w > def_.width || h > def_.maxHeight) return std::nullopt;
  // The lowest row it fits, among rows not much taller than it: a glyph in a row of car
  // pictures would leave most of the row's height empty behind it.
  Shelf* best = nullptr;
  for (Shelf& s : shelves_) {
    if (s.height < h || s.height - h > s.height / 4 + 2 || def_.width - s.usedWidth < w) continue;
    if (!best || s.height < best->height) best = &s;
  }
  if (!best) {
    if (usedHeight_ + h > def_.maxHeight) return std::nullopt;
    shelves_.push_back({usedHeight_, h, 0});
    usedHeight_ += h;
    best = &shelves_.back();
  }
  const glm::ivec2 at(best->usedWidth + def_.gutter, best->y + def_.gutter);
  best->usedWidth += w;
  return at;
}

glm::ivec2 AtlasPacker::size() const {
  const int steps = (usedHeight_ + def_.heightStep - 1) / def_.heightStep;
  return {def_.width, std::min(def_.maxHeight, std::max(1, steps) * def_.heightStep)};
}

}  // namespace velmora::engine::ui
