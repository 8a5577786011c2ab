#include "engine/vehicle/road_line.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/core/game_object.h"

namespace velmora::engine::vehicle {

namespace {

// Segments per run: a race's road of about a hundred points makes a dozen runs, and the car is
// near one or two of them.
constexpr std::size_t kSegmentsPerRun = 8;
// A run is passed over only when even its ball is this much further than the best segment so
// far: far more than the rounding of a float distance on a level a few kilometres across, so a
// segment that could be the nearest is always measured.
constexpr float kRunSlackMetres = 0.05f;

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

RoadLine::RoadLine(std::vector<glm::vec3> points) : points_(std::move(points)) {
  metresBefore_.assign(points_.size(), 0.0f);
  for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
    const glm::vec3 d = points_[i + 1] - points_[i];
    segments_.push_back({points_[i], d, glm::dot(d, d)});
    metresBefore_[i + 1] = metresBefore_[i] + glm::length(d);
  }
  for (std::size_t first = 0; first < segments_.size(); first += kSegmentsPerRun) {
    const std::size_t last = std::min(first + kSegmentsPerRun, segments_.size());  // its last point
    glm::vec3 lo = points_[first], hi = points_[first];
    for (std::size_t i = first; i <= last; ++i) {
      lo = glm::min(lo, points_[i]);
      hi = glm::max(hi, points_[i]);
    }
    Run run{(lo + hi) * 0.5f, 0.0f};
    for (std::size_t i = first; i <= last; ++i) run.radius = std::max(run.radius, glm::length(points_[i] - run.centre));
    runs_.push_back(run);
  }
}

float RoadLine::distanceTo(std::size_t segment, glm::vec3 from, float& t) const {
  const Segment& s = segments_[segment];
  t = s.lengthSquared > 1e-6f ? std::clamp(glm::dot(from - s.start, s.along) / s.lengthSquared, 0.0f, 1.0f) : 0.0f;
  return glm::length(s.start + t * s.along - from);
}

RoadLine::Spot RoadLine::nearest(glm::vec3 from) const {
  // First a bound: the best segment of the run whose ball's centre is nearest. Then every run
  // in order that could hold a segment as near, each segment in order, the first of equals
  // kept: the same segment as measuring them all.
  const auto squared = [&](const Run& r) { return glm::dot(from - r.centre, from - r.centre); };
  std::size_t closestRun = 0;
  for (std::size_t r = 1; r < runs_.size(); ++r)
    if (squared(runs_[r]) < squared(runs_[closestRun])) closestRun = r;
  const auto segmentsOf = [&](std::size_t r) {
    return std::pair(r * kSegmentsPerRun, std::min((r + 1) * kSegmentsPerRun, segments_.size()));
  };
  float bound = std::numeric_limits<float>::max();
  float t = 0.0f;
  for (auto [i, end] = segmentsOf(closestRun); i < end; ++i) bound = std::min(bound, distanceTo(i, from, t));
  Spot best;
  float bestDistance = std::numeric_limits<float>::max();
  for (std::size_t r = 0; r < runs_.size(); ++r) {
    const float reach = bound + kRunSlackMetres + runs_[r].radius;
    if (squared(runs_[r]) > reach * reach) continue;
    for (auto [i, end] = segmentsOf(r); i < end; ++i) {
      const float distance = distanceTo(i, from, t);
      if (distance < bestDistance) {
        bestDistance = distance;
        best = {i, t};
      }
    }
  }
  return best;
}

float RoadLine::distanceAlong(glm::vec3 from) const {
  if (points_.size() < 2) return 0.0f;
  const Spot n = nearest(from);
  return metresBefore_[n.segment] + n.t * glm::length(segments_[n.segment].along);
}

glm::vec3 RoadLine::pointAhead(glm::vec3 from, float aheadMetres) const {
  if (points_.empty()) return from;
  if (points_.size() == 1) return points_.front();
  return pointAhead(nearest(from), aheadMetres);
}

glm::vec3 RoadLine::pointAhead(const Spot& spot, float aheadMetres) const {
  if (points_.size() < 2) return points_.empty() ? glm::vec3(0.0f) : points_.front();
  float left = aheadMetres;
  glm::vec3 at = points_[spot.segment] + spot.t * (points_[spot.segment + 1] - points_[spot.segment]);
  if (left <= 0.0f) return at;  // the nearest point itself, even where it is a corner of the line
  for (std::size_t i = spot.segment + 1; i < points_.size(); ++i) {
    const float step = glm::length(points_[i] - at);
    if (step >= left) return at + (points_[i] - at) * (left / step);
    left -= step;
    at = points_[i];
  }
  return points_.back();
}

}  // namespace velmora::engine::vehicle
