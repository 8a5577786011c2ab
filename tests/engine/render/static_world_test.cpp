// The static world's cells: every triangle lands in exactly one batch, plain looks share a batch
// with their colours baked in, and the frustum skips what lies out of view.
#include "engine/render/static_world.h"

#include <set>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "engine/render/components.h"

namespace velmora::engine::render {
namespace {

constexpr CellSizes kCells{100.0f, 200.0f};

glm::mat4 at(glm::vec3 p, glm::vec3 scale = glm::vec3(1.0f)) {
  return glm::scale(glm::translate(glm::mat4(1.0f), p), scale);
}

std::size_t triangles(const StaticWorld& w) {
  std::size_t n = 0;
  for (const StaticBatch& b : w.batches) n += b.indices.size() / 3;
  return n;
}

TEST(StaticWorld, SplitsPiecesIntoCellsAndMergesPlainLooks) {
  const SharedMaterial red = makeMaterial("red", {1, 0, 0, 1});
  const SharedMaterial glow = makeMaterial("glow", {0, 1, 0, 1}, ShaderKind::Unlit);
  const SharedMesh box = boxMesh();
  // Two looks in one cell, one of them again in the next cell along X.
  const std::vector<StaticPiece> pieces{
      {box.get(), at({10, 0, 10}), red}, {box.get(), at({20, 0, 10}), glow}, {box.get(), at({150, 0, 10}), red}};
  const StaticWorld w = buildStaticWorld(pieces, kCells);
  ASSERT_EQ(w.batches.size(), 2u);
  EXPECT_EQ(triangles(w), 3 * box->triangleCount());
  for (const StaticBatch& b : w.batches) EXPECT_TRUE(b.merged);
  const StaticBatch& first = w.batches[0];
  EXPECT_EQ(first.indices.size() / 3, 2 * box->triangleCount());
  EXPECT_FLOAT_EQ(first.bounds.min.x, 9.5f);
  EXPECT_FLOAT_EQ(first.bounds.max.x, 20.5f);
  // Each vertex carries its look: red lit, green unlit, and none takes the draw's colour.
  bool sawRed = false, sawGlow = false;
  for (const BakedVertex& v : first.vertices) {
    EXPECT_EQ(v.tintColour().a, 0.0f);
    if (v.tintColour() == glm::vec4(1, 0, 0, 0) && v.unlitShare() == 0.0f) sawRed = true;
    if (v.tintColour() == glm::vec4(0, 1, 0, 0) && v.unlitShare() == 1.0f) sawGlow = true;
  }
  EXPECT_TRUE(sawRed && sawGlow);
  // A recolour is seen by comparing what was baked with the material now.
  EXPECT_EQ(w.bakedLooks.size(), 2u);
  red->setColor({0, 0, 1, 1});
  EXPECT_NE(w.bakedLooks[0].color, w.bakedLooks[0].material->color());
}

TEST(StaticWorld, TexturedSeeThroughAndLargePiecesKeepBatchesOfTheirOwn) {
  const SharedMaterial plain = makeMaterial("plain", {1, 1, 1, 1});
  const SharedMaterial glass = makeMaterial("glass", {1, 1, 1, 0.5f});
  glass->transparent = true;
  const SharedMaterial painted = makeMaterial("painted", {1, 1, 1, 1});
  painted->mainTexture = std::make_shared<Texture>();
  const SharedMesh box = boxMesh(), plane = planeMesh();
  // Boxes well inside their cells (a box across a cell border is split between two).
  const std::vector<StaticPiece> pieces{{box.get(), at({10, 0, 10}), plain},
                                        {box.get(), at({15, 0, 10}), glass},
                                        {box.get(), at({250, 0, 10}), glass},
                                        {box.get(), at({18, 0, 10}), painted},
                                        {plane.get(), at({0, -1, 0}, {5000, 1, 5000}), plain}};
  const StaticWorld w = buildStaticWorld(pieces, kCells);
  EXPECT_EQ(triangles(w), 4 * box->triangleCount() + plane->triangleCount());
  int merged = 0, large = 0, seeThrough = 0, textured = 0;
  for (const StaticBatch& b : w.batches) {
    merged += b.merged;
    large += b.large;
    seeThrough += b.look->transparent;
    textured += b.look->mainTexture != nullptr;
    // Only merged batches carry their own colour; the others take their look's at draw time.
    for (const BakedVertex& v : b.vertices) EXPECT_EQ(v.tintColour().a, b.merged ? 0.0f : 1.0f);
  }
  EXPECT_EQ(merged, 2);      // the box's cell, and the ground apart from it
  EXPECT_EQ(large, 1);       // the ground, wider than a cell
  EXPECT_EQ(seeThrough, 1);  // both glass boxes, far apart, in one batch drawn in its own order
  EXPECT_EQ(textured, 1);
  // Opaque batches come first.
  EXPECT_TRUE(w.batches.back().look->transparent);
}

TEST(StaticWorld, DetailSceneryKeepsCellsOfItsOwnPerReach) {
  const SharedMaterial plain = makeMaterial("plain", {1, 1, 1, 1});
  const SharedMesh box = boxMesh();
  StaticPiece tree{box.get(), at({12, 0, 10}), plain}, kerb{box.get(), at({14, 0, 10}), plain},
      rock{box.get(), at({16, 0, 10}), plain};
  tree.detailReach = 1.0f;
  kerb.detailReach = 0.35f;
  rock.detailReach = 1.0f;
  const StaticWorld w = buildStaticWorld({{box.get(), at({10, 0, 10}), plain}, tree, kerb, rock}, kCells);
  // One cell, split by reach: to the horizon, the kerb's, the tree's and rock's together.
  ASSERT_EQ(w.batches.size(), 3u);
  std::vector<float> reaches;
  for (const StaticBatch& b : w.batches) reaches.push_back(b.detailReach);
  EXPECT_EQ(reaches, (std::vector<float>{0.0f, 0.35f, 1.0f}));
  EXPECT_EQ(w.batches[2].indices.size() / 3, 2 * box->triangleCount());
}

TEST(StaticWorld, APieceWithFarShapesChangesOverWholeAtItsMiddle) {
  const SharedMaterial plain = makeMaterial("plain", {1, 1, 1, 1});
  const SharedMesh box = boxMesh(), wedge = wedgeMesh(), plane = planeMesh();
  // A long piece across two cells (x 25..175), a wedge beyond 300 m and a flat plane beyond 500 m,
  // beside a piece of one shape.
  StaticPiece turn{box.get(), at({100, 0, 10}, {150, 1, 1}), plain};
  turn.farShapes = {{300.0f, wedge.get()}, {500.0f, plane.get()}};
  const StaticWorld w = buildStaticWorld({{box.get(), at({10, 0, 10}), plain}, turn}, kCells);
  // Which shape a batch holds, by where its distances begin: 0 the near one, 1 and 2 the far ones.
  const auto shapeOf = [](const StaticBatch& b) {
    return b.band.beyondMetres == 0.0f ? 0 : b.band.beyondMetres < 400.0f ? 1 : 2;
  };
  std::size_t shapeTriangles[3] = {0, 0, 0};
  for (const StaticBatch& b : w.batches) {
    if (b.band == ShapeBand{}) continue;
    EXPECT_EQ(b.band.anchor, glm::vec2(100, 10));
    shapeTriangles[shapeOf(b)] += b.indices.size() / 3;
  }
  // Each shape whole, the near one still split by cell so out-of-view halves are skipped.
  EXPECT_EQ(shapeTriangles[0], box->triangleCount());
  EXPECT_EQ(shapeTriangles[1], wedge->triangleCount());
  EXPECT_EQ(shapeTriangles[2], plane->triangleCount());
  EXPECT_EQ(triangles(w), 2 * box->triangleCount() + wedge->triangleCount() + plane->triangleCount());
  // Near either cell's own middle and across both changes: always one shape, never two or none.
  for (float x : {-260.0f, -200.0f, -199.9f, -200.1f, 0.0f, 399.9f, 400.0f, 400.1f, 460.0f, 600.0f, 600.1f, 900.0f}) {
    const glm::vec3 eye(x, 5, 10);
    std::set<int> shown;
    int nearShown = 0, nearHidden = 0;
    for (const StaticBatch& b : w.batches) {
      if (b.band == ShapeBand{}) {
        EXPECT_TRUE(b.band.shows(eye));
        continue;
      }
      if (b.band.shows(eye)) shown.insert(shapeOf(b));
      if (shapeOf(b) == 0) (b.band.shows(eye) ? nearShown : nearHidden)++;
    }
    EXPECT_EQ(shown.size(), 1u) << x;
    EXPECT_TRUE(nearShown == 0 || nearHidden == 0) << x;
  }
}

// A far shape meant for 10 m still leaves the near one to 30 m, moving or static: a player's eye
// rests there.
TEST(StaticWorld, ShapesAreWholeWithinThirtyMetres) {
  const SharedMaterial plain = makeMaterial("plain", {1, 1, 1, 1});
  const SharedMesh box = boxMesh(), wedge = wedgeMesh();
  MeshRenderer moving(box, plain);
  moving.farShapes = {{10.0f, wedge}};
  EXPECT_EQ(moving.shapeAt(29.0f), box);
  EXPECT_EQ(moving.shapeAt(31.0f), wedge);
  StaticPiece piece{box.get(), at({0, 0, 0}), plain};
  piece.farShapes = {{10.0f, wedge.get()}};
  const StaticWorld w = buildStaticWorld({piece}, kCells);
  for (const StaticBatch& b : w.batches) {
    const bool nearShape = b.band.beyondMetres == 0.0f;
    EXPECT_EQ(b.band.shows({29.0f, 0, 0}), nearShape);
    EXPECT_EQ(b.band.shows({31.0f, 0, 0}), !nearShape);
  }
}

TEST(StaticWorld, ALookThatChangesColourIsNeverMerged) {
  const SharedMaterial plain = makeMaterial("plain", {1, 1, 1, 1});
  const SharedMaterial blinking = makeMaterial("blinking", {1, 0, 0, 1});
  const SharedMesh box = boxMesh();
  StaticPiece lamp{box.get(), at({12, 0, 10}), blinking};
  lamp.ownLook = true;
  const StaticWorld w = buildStaticWorld({{box.get(), at({10, 0, 10}), plain}, lamp}, kCells);
  ASSERT_EQ(w.batches.size(), 2u);
  EXPECT_TRUE(w.batches[0].merged);
  EXPECT_FALSE(w.batches[1].merged);
  EXPECT_EQ(w.batches[1].look, blinking);
  // Only the merged look's colour is baked, so only it is watched.
  ASSERT_EQ(w.bakedLooks.size(), 1u);
  EXPECT_EQ(w.bakedLooks[0].material, plain);
}

TEST(StaticWorld, FrustumSeesOnlyBoxesInView) {
  // Looking along +Z from the origin, 60 degrees, out to 500 m (the game's left-handed axes).
  const glm::mat4 viewProj = glm::perspectiveLH_NO(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 500.0f) *
                             glm::lookAtLH(glm::vec3(0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
  const Frustum f(viewProj);
  struct Case {
    glm::vec3 min, max;
    bool seen;
  };
  const Case cases[] = {
      {{-5, -5, 50}, {5, 5, 60}, true},          // straight ahead
      {{-5, -5, -60}, {5, 5, -50}, false},       // behind
      {{-5, -5, 600}, {5, 5, 700}, false},       // beyond the far clip
      {{400, -5, 50}, {410, 5, 60}, false},      // far off to the side
      {{-1000, -5, 100}, {1000, 5, 110}, true},  // across the whole view
      {{-5, -5, -10}, {5, 5, 10}, true},         // around the eye
  };
  for (const Case& c : cases) {
    Aabb box;
    box.add(c.min);
    box.add(c.max);
    EXPECT_EQ(f.sees(box), c.seen) << c.min.x << " " << c.min.z;
  }
  EXPECT_FALSE(f.sees(Aabb{}));
}

}  // namespace
}  // namespace velmora::engine::render
