// Meshes made from triangle lists and the wheel shapes: shared face corners, flat normals kept,
// broken triangles dropped, and wheels that face outwards with the sides their distance needs.
#include "engine/render/mesh.h"

#include <gtest/gtest.h>

namespace velmora::engine::render {
namespace {

// A unit cube as a level's data gives it: every triangle with corners of its own.
SharedMesh cubeFromTriangles() {
  const glm::vec3 c[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  const int quads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {3, 7, 6, 2}, {0, 4, 7, 3}, {1, 2, 6, 5}};
  std::vector<glm::vec3> positions;
  std::vector<std::uint32_t> indices;
  for (const auto& q : quads)
    for (int t : {0, 1, 2, 0, 2, 3}) {
      indices.push_back(static_cast<std::uint32_t>(positions.size()));
      positions.push_back(c[q[t]]);
    }
  return meshFromData("cube", positions, indices);
}

TEST(MeshFromData, FacesShareTheirCornersButNotTheirNormals) {
  const SharedMesh cube = cubeFromTriangles();
  EXPECT_EQ(cube->triangleCount(), 12u);
  // Four corners per face, not six; a corner of the cube is three vertices, one per face.
  EXPECT_EQ(cube->vertices.size(), 24u);
  for (std::size_t t = 0; t < cube->indices.size(); t += 3) {
    const glm::vec3 n = cube->vertices[cube->indices[t]].normal;
    for (int k = 1; k < 3; ++k) EXPECT_EQ(cube->vertices[cube->indices[t + k]].normal, n);
  }
}

TEST(MeshFromData, DropsTrianglesThatPointPastTheCorners) {
  const SharedMesh m = meshFromData("broken", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2, 0, 1, 7});
  EXPECT_EQ(m->triangleCount(), 1u);
}

TEST(WheelMeshes, FarHasFewerSidesAndTheRimIsOneOutwardDisc) {
  const SharedMesh tyre = tyreMesh(), farTyre = tyreMesh(WheelDetail::Far),
                   farthestTyre = tyreMesh(WheelDetail::Farthest);
  const SharedMesh rim = rimMesh(), farRim = rimMesh(WheelDetail::Far), farthestRim = rimMesh(WheelDetail::Farthest);
  // A drum of n sides: n side quads and end fans of n - 2 triangles, two near and the outer one far.
  EXPECT_EQ(tyre->triangleCount(), 12u * 2u + 2u * 10u);
  EXPECT_EQ(farTyre->triangleCount(), 8u * 2u + 6u);
  EXPECT_EQ(farthestTyre->triangleCount(), 6u * 2u + 4u);
  for (const SharedMesh& t : {farTyre, farthestTyre})
    for (const Vertex& v : t->vertices) EXPECT_GT(v.normal.y, -0.5f) << "no face looks along -Y";
  EXPECT_EQ(rim->triangleCount(), 10u);
  EXPECT_EQ(farRim->triangleCount(), 6u);
  EXPECT_EQ(farthestRim->triangleCount(), 4u);
  for (const SharedMesh& disc : {rim, farRim, farthestRim})
    for (std::size_t t = 0; t < disc->indices.size(); t += 3) {
      const glm::vec3 a = disc->vertices[disc->indices[t]].position, b = disc->vertices[disc->indices[t + 1]].position,
                      c = disc->vertices[disc->indices[t + 2]].position;
      EXPECT_FLOAT_EQ(a.y, 0.5f);  // the +Y end, which the car turns outwards
      // Wound as every mesh here is for +Y (the renderer's clockwise fronts), so it is not culled.
      EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f);
    }
}

}  // namespace
}  // namespace velmora::engine::render
