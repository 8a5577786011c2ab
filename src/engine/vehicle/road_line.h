#pragma once
// A road's middle as a polyline of points in driving order: where a car is along it, and the
// point some way ahead of it. Nearest means nearest in 3D, so a road over another is told apart.
#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

namespace velmora::engine::core {
class GameObject;
}

namespace velmora::engine::vehicle {

// The world positions of a container's active descendants, in hierarchy order.
std::vector<glm::vec3> linePoints(const core::GameObject& pointsParent);

// Built once from its points, so a car asking every step walks only the stretch near it.
class RoadLine {
 public:
  RoadLine() = default;
  explicit RoadLine(std::vector<glm::vec3> points);

  const std::vector<glm::vec3>& points() const { return points_; }
  std::size_t size() const { return points_.size(); }
  bool empty() const { return points_.empty(); }

  // The point of the line nearest to a position: on the segment from point `segment` to the
  // next, `t` of the way along it. The first segment of the nearest ones when several tie.
  struct Spot {
    std::size_t segment = 0;
    float t = 0.0f;
  };
  Spot nearest(glm::vec3 from) const;  // a line of two points or more

  // Metres along the line from its first point to the point of it nearest to `from`.
  float distanceAlong(glm::vec3 from) const;

  // The point `aheadMetres` along the line past the point of it nearest to `from` (or past
  // `spot`); the line's last point when it ends first.
  glm::vec3 pointAhead(glm::vec3 from, float aheadMetres) const;
  glm::vec3 pointAhead(const Spot& spot, float aheadMetres) const;

 private:
  struct Segment {
    glm::vec3 start, along;
    float lengthSquared;
  };
  // A run of neighbouring segments inside one ball, so a run far from the car is passed over
  // whole.
  struct Run {
    glm::vec3 centre;
    float radius;
  };
  float distanceTo(std::size_t segment, glm::vec3 from, float& t) const;

  std::vector<glm::vec3> points_;
  std::vector<Segment> segments_;
  std::vector<float> metresBefore_;  // metres along the line to each point
  std::vector<Run> runs_;
};

}  // namespace velmora::engine::vehicle
