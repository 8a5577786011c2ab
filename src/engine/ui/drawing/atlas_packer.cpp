#include "engine/ui/drawing/atlas_packer.h"

#include <algorithm>

namespace velmora::engine::ui {

AtlasPacker::AtlasPacker(AtlasPackerDefinition definition) : def_(definition) {
  skyline_.push_back({0, 0, def_.width});
}

std::optional<glm::ivec2> AtlasPacker::add(glm::ivec2 size) {
  if (size.x <= 0 || size.y <= 0) return std::nullopt;
  const int w = size.x + 2 * def_.gutter, h = size.y + 2 * def_.gutter;
  if (w > def_.width || h > def_.maxHeight) return std::nullopt;
  // Every segment's left edge is a candidate: the picture rests on the lowest of what lies
  // under its width there.
  int bestIndex = -1, bestY = 0, bestBottom = 0;
  for (std::size_t i = 0; i < skyline_.size(); ++i) {
    const int x = skyline_[i].x;
    if (x + w > def_.width) break;
    int y = 0;
    for (std::size_t j = i; j < skyline_.size() && skyline_[j].x < x + w; ++j) y = std::max(y, skyline_[j].y);
    if (y + h > def_.maxHeight) continue;
    if (bestIndex < 0 || y + h < bestBottom) {
      bestIndex = static_cast<int>(i);
      bestY = y;
      bestBottom = y + h;
    }
  }
  if (bestIndex < 0) return std::nullopt;

  // The new segment replaces what it covers; a segment it covers in part keeps the rest.
  const int x = skyline_[static_cast<std::size_t>(bestIndex)].x;
  std::vector<Segment> next;
  next.reserve(skyline_.size() + 2);
  for (const Segment& s : skyline_) {
    const int end = s.x + s.width;
    if (end <= x || s.x >= x + w) {
      next.push_back(s);
      continue;
    }
    if (s.x < x) next.push_back({s.x, s.y, x - s.x});
    if (s.x <= x) next.push_back({x, bestBottom, w});
    if (end > x + w) next.push_back({x + w, s.y, end - (x + w)});
  }
  // Neighbours at one height become one segment, so the list stays short.
  skyline_.clear();
  for (const Segment& s : next) {
    if (!skyline_.empty() && skyline_.back().y == s.y)
      skyline_.back().width += s.width;
    else
      skyline_.push_back(s);
  }
  usedHeight_ = std::max(usedHeight_, bestBottom);
  return glm::ivec2(x + def_.gutter, bestY + def_.gutter);
}

glm::ivec2 AtlasPacker::size() const {
  const int steps = (usedHeight_ + def_.heightStep - 1) / def_.heightStep;
  return {def_.width, std::min(def_.maxHeight, std::max(1, steps) * def_.heightStep)};
}

}  // namespace velmora::engine::ui
