#include "engine/render/mesh.h"

#include <array>
#include <atomic>
#include <cmath>
#include <map>
#include <tuple>

#include <glm/gtc/constants.hpp>

namespace velmora::engine::render {

namespace {

std::atomic<std::uint64_t> nextMeshId{1};

// Curved primitives: 24 sides keeps a large drum (a turntable, a pole) round close up.
constexpr int kRoundSegments = 24;
// Wheels are the most repeated round thing on screen (four on every car): 12 sides read as round
// at any distance the camera takes, for half a plain cylinder's triangles; far and farthest
// wheels take 8 and 6 (WheelDetail's order).
constexpr std::array<int, 3> kWheelSegments{12, 8, 6};
constexpr int kSphereRings = 12;

// A flat-shaded corner: where it is and which way its face looks (rounded).
struct CornerKey {
  glm::vec3 position;
  glm::ivec3 normal;
  bool operator<(const CornerKey& o) const {
    const auto t = [](const CornerKey& k) {
      return std::tie(k.position.x, k.position.y, k.position.z, k.normal.x, k.normal.y, k.normal.z);
    };
    return t(*this) < t(o);
  }
};

void addQuad(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  m.vertices.push_back({a, n, {0, 0}});
  m.vertices.push_back({b, n, {1, 0}});
  m.vertices.push_back({c, n, {1, 1}});
  m.vertices.push_back({d, n, {0, 1}});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void addTriangle(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
  const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  m.vertices.push_back({a, n, {0, 0}});
  m.vertices.push_back({b, n, {1, 0}});
  m.vertices.push_back({c, n, {0, 1}});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

Mesh makeBox() {
  Mesh m;
  m.name = "Box";
  const float h = 0.5f;
  addQuad(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
  addQuad(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
  addQuad(m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
  addQuad(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
  addQuad(m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
  addQuad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
  return m;
}

Mesh makeWedge() {
  Mesh m;
  m.name = "Wedge";
  const float h = 0.5f;
  const glm::vec3 slopeN = glm::normalize(glm::vec3(0, 1, -1));
  // Slope from the low front edge (z = -h) up to the high back edge (z = +h).
  addQuad(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, h}, {h, h, h}, slopeN);
  addQuad(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
  addQuad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
  addTriangle(m, {h, -h, -h}, {h, h, h}, {h, -h, h});
  addTriangle(m, {-h, -h, h}, {-h, h, h}, {-h, -h, -h});
  return m;
}

// A cylinder of `segments` sides: its smooth side (the drum) when asked, its flat +Y end always,
// its -Y end when asked. A wheel's rim is only its upper end (its drum would lie inside the tyre,
// and the wheel turns that end outwards).
Mesh makeCylinder(int segments, bool drum, bool lowerEnd) {
  Mesh m;
  m.name = drum ? "Cylinder" : "CylinderEnd";
  const float r = 0.5f, h = 0.5f;
  const auto corner = [&](int i) {
    const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
    return glm::vec3(std::cos(a) * r, 0, std::sin(a) * r);
  };
  for (int i = 0; drum && i < segments; ++i) {
    const glm::vec3 p0 = corner(i), p1 = corner(i + 1);
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    const glm::vec3 n0 = glm::normalize(p0), n1 = glm::normalize(p1);
    const float u0 = static_cast<float>(i) / static_cast<float>(segments);
    const float u1 = static_cast<float>(i + 1) / static_cast<float>(segments);
    m.vertices.push_back({p0 + glm::vec3(0, -h, 0), n0, {u0, 0}});
    m.vertices.push_back({p1 + glm::vec3(0, -h, 0), n1, {u1, 0}});
    m.vertices.push_back({p1 + glm::vec3(0, h, 0), n1, {u1, 1}});
    m.vertices.push_back({p0 + glm::vec3(0, h, 0), n0, {u0, 1}});
    m.indices.insert(m.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
  }
  // Each end a fan from its first corner: two triangles fewer than a fan from the middle.
  for (const float y : {h, -h}) {
    if (y < 0.0f && !lowerEnd) break;
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (int i = 0; i < segments; ++i) {
      const glm::vec3 p = corner(i) + glm::vec3(0, y, 0);
      m.vertices.push_back({p, {0, y > 0.0f ? 1.0f : -1.0f, 0}, {p.x + 0.5f, p.z + 0.5f}});
    }
    for (int i = 1; i + 1 < segments; ++i) {
      const auto a = base + static_cast<std::uint32_t>(i), b = a + 1;
      if (y > 0.0f)
        m.indices.insert(m.indices.end(), {base, b, a});
      else
        m.indices.insert(m.indices.end(), {base, a, b});
    }
  }
  return m;
}

Mesh makeSphere() {
  Mesh m;
  m.name = "Sphere";
  for (int ring = 0; ring <= kSphereRings; ++ring) {
    const float v = static_cast<float>(ring) / kSphereRings;
    const float phi = v * glm::pi<float>();
    for (int s = 0; s <= kRoundSegments; ++s) {
      const float u = static_cast<float>(s) / kRoundSegments;
      const float theta = u * glm::two_pi<float>();
      const glm::vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
      m.vertices.push_back({n * 0.5f, n, {u, v}});
    }
  }
  const std::uint32_t row = kRoundSegments + 1;
  for (std::uint32_t ring = 0; ring < kSphereRings; ++ring) {
    for (std::uint32_t s = 0; s < kRoundSegments; ++s) {
      const std::uint32_t a = ring * row + s, b = a + row;
      m.indices.insert(m.indices.end(), {a, a + 1, b, a + 1, b + 1, b});
    }
  }
  return m;
}

Mesh makePlane() {
  Mesh m;
  m.name = "Plane";
  addQuad(m, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f}, {0, 1, 0});
  return m;
}

}  // namespace

SharedMesh finishMesh(Mesh mesh) {
  mesh.id = nextMeshId++;
  return std::make_shared<const Mesh>(std::move(mesh));
}

SharedMesh boxMesh() {
  static const SharedMesh m = finishMesh(makeBox());
  return m;
}
SharedMesh wedgeMesh() {
  static const SharedMesh m = finishMesh(makeWedge());
  return m;
}
SharedMesh cylinderMesh() {
  static const SharedMesh m = finishMesh(makeCylinder(kRoundSegments, true, true));
  return m;
}
SharedMesh tyreMesh(WheelDetail detail) {
  // A far wheel's inner end faces in under the car, where the chase camera never looks at that size.
  static const std::array<SharedMesh, 3> shapes{finishMesh(makeCylinder(kWheelSegments[0], true, true)),
                                                finishMesh(makeCylinder(kWheelSegments[1], true, false)),
                                                finishMesh(makeCylinder(kWheelSegments[2], true, false))};
  return shapes[static_cast<std::size_t>(detail)];
}
SharedMesh rimMesh(WheelDetail detail) {
  static const std::array<SharedMesh, 3> shapes{finishMesh(makeCylinder(kWheelSegments[0], false, false)),
                                                finishMesh(makeCylinder(kWheelSegments[1], false, false)),
                                                finishMesh(makeCylinder(kWheelSegments[2], false, false))};
  return shapes[static_cast<std::size_t>(detail)];
}
SharedMesh sphereMesh() {
  static const SharedMesh m = finishMesh(makeSphere());
  return m;
}
SharedMesh planeMesh() {
  static const SharedMesh m = finishMesh(makePlane());
  return m;
}

SharedMesh meshFromData(std::string name, const std::vector<glm::vec3>& positions,
                        const std::vector<std::uint32_t>& indices, float smoothBelowDegrees) {
  Mesh m;
  m.name = std::move(name);
  const auto valid = [&](std::size_t i) {
    // A broken triangle in level data is dropped, not drawn from garbage.
    return indices[i] < positions.size() && indices[i + 1] < positions.size() && indices[i + 2] < positions.size();
  };
  const auto faceNormal = [&](std::size_t i) {
    const glm::vec3 a = positions[indices[i]], b = positions[indices[i + 1]], c = positions[indices[i + 2]];
    const glm::vec3 cr = glm::cross(b - a, c - a);
    return glm::length(cr) > 0.0f ? glm::normalize(cr) : glm::vec3(0, 1, 0);
  };
  // Smoothing: the faces that meet at each point, so a corner can take the mean of those that
  // turn from its own face by less than the crease angle.
  std::map<CornerKey, std::vector<glm::vec3>> around;
  const float creaseCos = std::cos(glm::radians(smoothBelowDegrees));
  if (smoothBelowDegrees > 0.0f)
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
      if (valid(i))
        for (int k = 0; k < 3; ++k) around[CornerKey{positions[indices[i + k]], {}}].push_back(faceNormal(i));
  std::map<CornerKey, std::uint32_t> corners;
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    if (!valid(i)) continue;
    const glm::vec3 face = faceNormal(i);
    for (int k = 0; k < 3; ++k) {
      const glm::vec3 p = positions[indices[i + k]];
      glm::vec3 n = face;
      if (smoothBelowDegrees > 0.0f) {
        glm::vec3 sum(0.0f);
        for (const glm::vec3& other : around[CornerKey{p, {}}])
          if (glm::dot(other, face) >= creaseCos) sum += other;
        if (glm::length(sum) > 0.0f) n = glm::normalize(sum);
      }
      // The corners a face's triangles share are one vertex: a quad costs four, not six, in every
      // frame's vertex work. Normals match to a ten-thousandth, as a face's two halves give them.
      const glm::ivec3 nk(glm::round(n * 1.0e4f));
      const auto [it, added] = corners.try_emplace(CornerKey{p, nk}, static_cast<std::uint32_t>(m.vertices.size()));
      if (added) m.vertices.push_back({p, n, {p.x, p.z}});
      m.indices.push_back(it->second);
    }
  }
  return finishMesh(std::move(m));
}

}  // namespace velmora::engine::render
