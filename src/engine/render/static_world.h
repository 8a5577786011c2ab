#pragma once
// The static world as it is drawn: every static piece's triangles in world space, split into
// square cells on the ground so a frame skips the cells out of view (a stunt track's scenery
// spreads over more than a square kilometre; a 500 m view sees a small part of it). Within a
// cell the opaque plain-coloured looks share one batch, their colours baked into the vertices;
// each textured look has its own batch per (larger) cell, and each see-through look one batch.
// A piece with a far shape has batches of its own for each shape. Plain data, built without OpenGL.
#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/type_precision.hpp>

#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace velmora::engine::render {

// The vertex of merged geometry (static cells and baked car models): the part's colour rides on
// it. Tint rgb is the part's own colour, tint a how much of the draw's colour (a car's paint, a
// textured look's colour) it takes; unlit is 1 on glowing parts. Packed to 32 bytes (from 52):
// the normal in 10 bits a component (the shader normalises it again, and the faces are lit per
// vertex), the tint and the unlit mark in 8 bits each as the framebuffer holds colours; the
// position and the texture coordinates stay whole floats, since they are in world metres.
struct BakedVertex {
  glm::vec3 position;
  std::uint32_t normal;  // signed normalised x, y, z of 10 bits each (GL_INT_2_10_10_10_REV)
  glm::vec2 uv;
  glm::u8vec4 tint;    // unsigned normalised
  std::uint8_t unlit;  // 0 or 255
  std::uint8_t unused[3];

  static BakedVertex make(glm::vec3 position, glm::vec3 unitNormal, glm::vec2 uv, glm::vec4 tint, float unlit);
  glm::vec3 unitNormal() const;
  glm::vec4 tintColour() const;
  float unlitShare() const { return unlit / 255.0f; }
};
static_assert(sizeof(BakedVertex) == 32);

struct Aabb {
  glm::vec3 min{1e30f};
  glm::vec3 max{-1e30f};
  void add(glm::vec3 p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  bool empty() const { return min.x > max.x; }
  glm::vec3 centre() const { return (min + max) * 0.5f; }
};

// The view volume of a view-projection (clip space -w..w on every axis).
class Frustum {
 public:
  explicit Frustum(const glm::mat4& viewProj);
  // False only when the box lies wholly outside one plane: a box across a corner may pass.
  bool sees(const Aabb& box) const;

 private:
  std::array<glm::vec4, 6> planes_;
};

struct StaticPiece {
  const Mesh* mesh;
  glm::mat4 model;  // to world
  SharedMaterial material;
  float detailReach = 0.0f;  // small scenery, drawn only near the eye (MeshRenderer): batches of its own per reach
  bool ownLook = false;      // never merged: its look changes colour while it shows (see BakedLook)
  // Simpler shapes drawn instead of `mesh` beyond their distances, nearest first
  // (MeshRenderer::farShapes).
  struct Far {
    float metres;
    const Mesh* mesh;
  };
  std::vector<Far> farShapes{};
};

// The distances from the eye one of a piece's shapes is drawn at, judged at one point on the
// ground per piece: all the piece's batches change together and it is never drawn twice or not
// at all.
struct ShapeBand {
  float beyondMetres = 0.0f;  // drawn farther than this (0: from the eye)
  float withinMetres = 0.0f;  // and no farther than this (0: to the horizon)
  glm::vec2 anchor{0.0f};     // (x, z)
  bool operator==(const ShapeBand&) const = default;
  bool shows(glm::vec3 eye) const {
    if (beyondMetres <= 0.0f && withinMetres <= 0.0f) return true;
    const float d = glm::distance(anchor, glm::vec2(eye.x, eye.z));
    return (beyondMetres <= 0.0f || d > beyondMetres) && (withinMetres <= 0.0f || d <= withinMetres);
  }
};

struct StaticBatch {
  // The look it is drawn with; for the merged plain looks, the first of them (its colour is not
  // used: every vertex carries its own).
  SharedMaterial look;
  bool merged = false;       // plain opaque looks with their colours baked in
  bool large = false;        // triangles wider than a large cell (the ground to the horizon): drawn after the cells
  float detailReach = 0.0f;  // small scenery of one reach only; 0 for the rest
  ShapeBand band;
  Aabb bounds;
  std::vector<BakedVertex> vertices;
  std::vector<std::uint32_t> indices;
};

// What the merged batches baked of a material: when it changes, the batches are built again.
struct BakedLook {
  SharedMaterial material;
  glm::vec4 color;
  bool operator==(const BakedLook&) const = default;
};

struct StaticWorld {
  std::vector<StaticBatch> batches;  // opaque first, then see-through, each in build order
  std::vector<BakedLook> bakedLooks;
};

// Materials a merged batch can take: opaque, untextured, lit or unlit.
bool mergeableLook(const Material& m);

struct CellSizes {
  float plainMetres = 64.0f;  // merged plain looks: their cells are drawn together in one call
  float ownMetres = 256.0f;   // a textured look's cells, a draw each; wider triangles are large
};

StaticWorld buildStaticWorld(const std::vector<StaticPiece>& pieces, CellSizes cells = {});

}  // namespace velmora::engine::render
