#pragma once
// Triangle meshes: the primitives the tracks and cars are built from, and meshes from data.
// Shared, immutable values; the renderer uploads each one once.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace velmora::engine::render {

struct Vertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec2 uv{0.0f};
};

struct Mesh {
  std::string name;
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;  // three per triangle, counter-clockwise seen from outside
  std::uint64_t id = 0;                // unique per mesh, for sorting and upload caching
  std::size_t triangleCount() const { return indices.size() / 3; }
};

using SharedMesh = std::shared_ptr<const Mesh>;

// Unit primitives centred on the origin (1 m across) unless said otherwise; scale the object.
SharedMesh boxMesh();
// A ramp: the 1 m box's floor, with its top rising from 0 at z = -0.5 to 1 at z = +0.5 (base at y = -0.5).
SharedMesh wedgeMesh();
SharedMesh cylinderMesh();  // upright along Y, radius 0.5, height 1
// A car's wheel in the cylinder's frame: the tyre a drum of fewer sides, the rim only the disc
// of its upper end (+Y, turned outwards on the car; its drum would lie inside the tyre).
// Far and farthest: fewer sides and no inner end, for a wheel a few dozen pixels across and for
// one a dozen or so (MeshRenderer::farShapes).
enum class WheelDetail { Near, Far, Farthest };
SharedMesh tyreMesh(WheelDetail detail = WheelDetail::Near);
SharedMesh rimMesh(WheelDetail detail = WheelDetail::Near);
SharedMesh sphereMesh();  // radius 0.5
SharedMesh planeMesh();   // 1 x 1 in X-Z, facing +Y
// A mesh from positions and triangle indices; planar X-Z texture coordinates; flat normals, or
// with smoothBelowDegrees > 0 smooth across every edge whose faces turn by less than that (a
// curved surface of flat pieces shades as one, its slab's edges stay sharp).
SharedMesh meshFromData(std::string name, const std::vector<glm::vec3>& positions,
                        const std::vector<std::uint32_t>& indices, float smoothBelowDegrees = 0.0f);
// A finished mesh gets its id here; meshFromData and the primitives call it already.
SharedMesh finishMesh(Mesh mesh);

}  // namespace velmora::engine::render
