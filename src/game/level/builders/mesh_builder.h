#pragma once
// Collects triangles for the procedural track pieces and car bodies, so that one piece is one
// mesh (and one collider) however many faces it has. Private to the level builders.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/mesh.h"

namespace velmora::game::level::detail {

class MeshBuilder {
 public:
  // A flat face of 3 or 4 corners, wound so that it faces away from `inside` (a point in the
  // solid the face belongs to); callers then never have to get the winding right by hand.
  void face(std::initializer_list<glm::vec3> corners, glm::vec3 inside);
  // An axis-aligned box in the builder's frame.
  void box(glm::vec3 centre, glm::vec3 size);
  // Sides left out of a box or a loft, faces that always lie on or under something: bit i is a
  // loft's side from corner i to the next.
  using OpenSides = unsigned;
  static constexpr OpenSides side(std::size_t corner) { return 1u << corner; }
  // A box's faces, by where they look in its own frame: its underside and top (a house on the
  // ground, a post under a beam), its sides along x and its ends along z (trim stuck to a body).
  static constexpr OpenSides kNoFloor = 1u << 0, kNoRight = 1u << 1, kNoTop = 1u << 2, kNoLeft = 1u << 3;
  static constexpr OpenSides kNoBack = 1u << 30, kNoFront = 1u << 31;
  // A box turned by `rotation` about its centre.
  void box(glm::vec3 centre, glm::vec3 size, const glm::mat3& rotation, OpenSides open = 0);
  // A solid between two matching convex rings (same corner count), e.g. a slab's cross-sections;
  // capA and capB close the first and the last ring.
  void loft(const std::vector<glm::vec3>& ringA, const std::vector<glm::vec3>& ringB, bool capA, bool capB,
            OpenSides open = 0);

  bool empty() const { return indices_.empty(); }
  const std::vector<glm::vec3>& positions() const { return positions_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  engine::render::SharedMesh mesh(std::string name) const;
  // Shaded smooth across edges that bend by less than smoothBelowDegrees (a banked road's pieces).
  engine::render::SharedMesh smoothMesh(std::string name, float smoothBelowDegrees) const;

 private:
  void triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 inside);
  std::vector<glm::vec3> positions_;
  std::vector<std::uint32_t> indices_;
};

}  // namespace velmora::game::level::detail
