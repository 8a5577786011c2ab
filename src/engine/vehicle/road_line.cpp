#include "engine/vehicle/road_line.h"

#include <algorithm>
#include <limits>

#include "engine/core/game_object.h"

namespace velmora::engine::vehicle {

namespace {

struct Nearest {
  std::size_t segment = 0;  // from point segment to segment + 1
  float t = 0.0f;           // share of the way along it
};

Nearest nearestOn(const std::vector<glm::vec3>& line, glm::vec3 from) {
  Nearest best;
  float bestDistance = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    const glm::vec3 a = line[i], d = line[i + 1] - line[i];
    const float len2 = glm::dot(d, d);
    const float t = len2 > 1e-6f ? std::clamp(glm::dot(from - a, d) / len2, 0.0f, 1.0f) : 0.0f;
    const float distance = glm::length(a + t * d - from);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = {i, t};
    }
  }
  return best;
}

void collect(const core::GameObject& parent, std::vector<glm::vec3>& out) {
  for (core::Transform* child : parent.transform().children()) {
    if (!child->gameObject().activeInHierarchy()) continue;
    out.push_back(child->position());
    collect(child->gameObject(), out);
  }
}

}  // namespace

std::vector<glm::vec3> linePoints(const core::GameObject& pointsParent) {
  std::vector<glm::vec3> out;
  collect(pointsParent, out);
  return out;
}

float distanceAlongLine(const std::vector<glm::vec3>& line, glm::vec3 from) {
  if (line.size() < 2) return 0.0f;
  const Nearest n = nearestOn(line, from);
  float metres = 0.0f;
  for (std::size_t i = 0; i < n.segment; ++i) metres += glm::length(line[i + 1] - line[i]);
  return metres + n.t * glm::length(line[n.segment + 1] - line[n.segment]);
}

glm::vec3 pointAheadOnLine(const std::vector<glm::vec3>& line, glm::vec3 from, float aheadMetres) {
  if (line.empty()) return from;
  if (line.size() == 1) return line.front();
  const Nearest n = nearestOn(line, from);
  float left = aheadMetres;
  glm::vec3 at = line[n.segment] + n.t * (line[n.segment + 1] - line[n.segment]);
  if (left <= 0.0f) return at;  // the nearest point itself, even where it is a corner of the line
  for (std::size_t i = n.segment + 1; i < line.size(); ++i) {
    const float step = glm::length(line[i] - at);
    if (step >= left) return at + (line[i] - at) * (left / step);
    left -= step;
    at = line[i];
  }
  return line.back();
}

}  // namespace velmora::engine::vehicle
