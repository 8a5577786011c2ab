#pragma once
// A road's middle as a polyline of points in driving order: where a car is along it, and the
// point some way ahead of it. Nearest means nearest in 3D, so a road over another is told apart.
#include <vector>

#include <glm/glm.hpp>

namespace velmora::engine::core {
class GameObject;
}

namespace velmora::engine::vehicle {

// The world positions of a container's active descendants, in hierarchy order.
std::vector<glm::vec3> linePoints(const core::GameObject& pointsParent);

// Metres along the line from its first point to the point of it nearest to `from`.
float distanceAlongLine(const std::vector<glm::vec3>& line, glm::vec3 from);

// The point `aheadMetres` along the line past the point of it nearest to `from`; the line's
// last point when it ends first.
glm::vec3 pointAheadOnLine(const std::vector<glm::vec3>& line, glm::vec3 from, float aheadMetres);

}  // namespace velmora::engine::vehicle
