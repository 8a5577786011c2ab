/*
 * Turns boxes, faces and lofts into one growing triangle list, which can then be handed over as a
 * mesh. Boxes become lofts, and lofts and faces split into triangles, so a single routine decides
 * winding and drops slivers. That decision rests on an interior point, which a loft takes as the
 * mean of its corners.
 */
#include "game/level/builders/mesh_builder.h"

#include <array>

namespace velmora::game::level::detail {

void MeshBuilder::triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 inside) {
  const glm::vec3 n = glm::cross(b - a, c - a);
  // The squared cross product is tested, so a triangle goes when twice its area is under 1e-6.
  if (glm::dot(n, n) < 1e-12f) return;  // degenerate: a wedge's zero-height edge
  // With corners (0,0,0), (1,0,0), (0,1,0) the normal is +z; an inside point at z = 1 gives -1, so
  // b and c swap.
  if (glm::dot(n, (a + b + c) / 3.0f - inside) < 0.0f) std::swap(b, c);
  // Corners are not shared between triangles: the second one stored gets indices 3, 4, 5.
  const auto base = static_cast<std::uint32_t>(positions_.size());
  positions_.insert(positions_.end(), {a, b, c});
  indices_.insert(indices_.end(), {base, base + 1, base + 2});
}

void MeshBuilder::face(std::initializer_list<glm::vec3> corners, glm::vec3 inside) {
  const glm::vec3* p = corners.begin();
  // A fan from corner 0, right only for convex outlines; under three corners add nothing.
  for (std::size_t i = 1; i + 1 < corners.size(); ++i) triangle(p[0], p[i], p[i + 1], inside);
}

void MeshBuilder::box(glm::vec3 centre, glm::vec3 size) { box(centre, size, glm::mat3(1.0f)); }

void MeshBuilder::box(glm::vec3 centre, glm::vec3 size, const glm::mat3& rotation, OpenSides open) {
  const glm::vec3 h = size * 0.5f;
  auto c = [&](float x, float y, float z) { return centre + rotation * glm::vec3(x * h.x, y * h.y, z * h.z); };
  const std::vector<glm::vec3> back{c(-1, -1, -1), c(1, -1, -1), c(1, 1, -1), c(-1, 1, -1)};
  const std::vector<glm::vec3> front{c(-1, -1, 1), c(1, -1, 1), c(1, 1, 1), c(-1, 1, 1)};
  // The rings' sides run along y = -1 (the floor), x = +1, y = +1 (the top) and x = -1; the
  // rings themselves are the ends.
  loft(back, front, (open & kNoBack) == 0, (open & kNoFront) == 0, open & ~(kNoBack | kNoFront));
}

void MeshBuilder::loft(const std::vector<glm::vec3>& ringA, const std::vector<glm::vec3>& ringB, bool capA, bool capB,
                       OpenSides open) {
  const std::size_t n = ringA.size();
  if (n < 3 || ringB.size() != n) return;
  glm::vec3 inside(0.0f);
  for (std::size_t i = 0; i < n; ++i) inside += ringA[i] + ringB[i];
  inside /= static_cast<float>(2 * n);
  for (std::size_t i = 0; i < n; ++i) {
    // Shifting a 32-bit value by 32 or more is undefined, so later sides are always built.
    if (i < 32 && (open & side(i))) continue;
    const std::size_t j = (i + 1) % n;
    face({ringA[i], ringA[j], ringB[j], ringB[i]}, inside);
  }
  for (std::size_t i = 1; i + 1 < n; ++i) {
    if (capA) triangle(ringA[0], ringA[i], ringA[i + 1], inside);
    if (capB) triangle(ringB[0], ringB[i], ringB[i + 1], inside);
  }
}

// The triangles stay in the builder; reset it before starting another piece.
engine::render::SharedMesh MeshBuilder::mesh(std::string name) const {
  return engine::render::meshFromData(std::move(name), positions_, indices_);
}

engine::render::SharedMesh MeshBuilder::smoothMesh(std::string name, float smoothBelowDegrees) const {
  return engine::render::meshFromData(std::move(name), positions_, indices_, smoothBelowDegrees);
}

}  // namespace velmora::game::level::detail
