#include "engine/render/static_world.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>
#include <unordered_map>

#include <glm/gtc/packing.hpp>

#include "engine/render/components.h"

namespace velmora::engine::render {

Frustum::Frustum(const glm::mat4& m) {
  // Rows of the matrix; each plane is row 3 plus or minus one of the others (Gribb and Hartmann).
  const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]), r1(m[0][1], m[1][1], m[2][1], m[3][1]),
      r2(m[0][2], m[1][2], m[2][2], m[3][2]), r3(m[0][3], m[1][3], m[2][3], m[3][3]);
  planes_ = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
}

bool Frustum::sees(const Aabb& box) const {
  if (box.empty()) return false;
  for (const glm::vec4& p : planes_) {
    // The box's corner farthest along the plane's normal: if even it is behind, all are.
    const glm::vec3 far(p.x >= 0 ? box.max.x : box.min.x, p.y >= 0 ? box.max.y : box.min.y,
                        p.z >= 0 ? box.max.z : box.min.z);
    if (p.x * far.x + p.y * far.y + p.z * far.z + p.w < 0.0f) return false;
  }
  return true;
}

BakedVertex BakedVertex::make(glm::vec3 position, glm::vec3 unitNormal, glm::vec2 uv, glm::vec4 tint, float unlit) {
  const auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  BakedVertex v{};
  v.position = position;
  v.normal = glm::packSnorm3x10_1x2(glm::vec4(unitNormal, 0.0f));
  v.uv = uv;
  v.tint = glm::u8vec4(byte(tint.r), byte(tint.g), byte(tint.b), byte(tint.a));
  v.unlit = byte(unlit);
  return v;
}

glm::vec3 BakedVertex::unitNormal() const { return glm::vec3(glm::unpackSnorm3x10_1x2(normal)); }

glm::vec4 BakedVertex::tintColour() const { return glm::vec4(tint) / 255.0f; }

bool mergeableLook(const Material& m) { return !m.transparent && !m.mainTexture && m.shader != ShaderKind::Sky; }

StaticWorld buildStaticWorld(const std::vector<StaticPiece>& pieces, CellSizes cells) {
  // (see-through, look, large, detail reach, band: beyond, within, anchor x, anchor z; cell x,
  // cell z): opaque before see-through, then a stable order.
  using Key = std::tuple<bool, std::uint64_t, bool, float, float, float, float, float, int, int>;
  std::map<Key, std::size_t> slots;
  StaticWorld world;
  std::vector<StaticBatch> batches;
  constexpr std::uint32_t kUnset = std::numeric_limits<std::uint32_t>::max();
  std::vector<glm::vec3> positions, normals;
  // This shape's vertex -> its index in a batch. A vertex lies in one batch but for the few on
  // a cell's edge, so each keeps the first batch it went into beside it and the others in a map:
  // a ground of many thousand vertices over a hundred cells needs no table per cell.
  std::vector<std::size_t> firstBatch;
  std::vector<std::uint32_t> firstIndex;
  std::unordered_map<std::uint64_t, std::uint32_t> otherIndex;  // (batch, vertex) -> index
  constexpr std::size_t kNoBatch = std::numeric_limits<std::size_t>::max();

  for (const StaticPiece& piece : pieces) {
    if (!piece.mesh || !piece.material) continue;
    const Material& mat = *piece.material;
    const bool merged = mergeableLook(mat) && !piece.ownLook;
    const BakedLook look{piece.material, mat.color()};
    if (merged && std::find(world.bakedLooks.begin(), world.bakedLooks.end(), look) == world.bakedLooks.end())
      world.bakedLooks.push_back(look);
    const glm::mat3 toNormal = glm::transpose(glm::inverse(glm::mat3(piece.model)));
    const float cellMetres = merged ? cells.plainMetres : cells.ownMetres;
    const glm::vec4 tint = merged ? glm::vec4(glm::vec3(mat.color()), 0.0f) : glm::vec4(1.0f);
    const float unlit = mat.shader == ShaderKind::Unlit ? 1.0f : 0.0f;
    // A piece of several shapes changes over as a whole, when its near shape's middle is that far.
    ShapeBand band;
    if (!piece.farShapes.empty()) {
      Aabb box;
      for (const Vertex& v : piece.mesh->vertices) box.add(glm::vec3(piece.model * glm::vec4(v.position, 1.0f)));
      if (!box.empty()) band.anchor = {box.centre().x, box.centre().z};
    }

    const auto addShape = [&](const Mesh& mesh) {
      const auto& src = mesh.vertices;
      positions.resize(src.size());
      normals.resize(src.size());
      for (std::size_t i = 0; i < src.size(); ++i) {
        positions[i] = glm::vec3(piece.model * glm::vec4(src[i].position, 1.0f));
        const glm::vec3 n = toNormal * src[i].normal;
        normals[i] = glm::length(n) > 0.0f ? glm::normalize(n) : glm::vec3(0, 1, 0);
      }
      firstBatch.assign(src.size(), kNoBatch);
      firstIndex.resize(src.size());
      otherIndex.clear();
      const auto& idx = mesh.indices;
      for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        const std::uint32_t tri[3] = {idx[t], idx[t + 1], idx[t + 2]};
        if (tri[0] >= src.size() || tri[1] >= src.size() || tri[2] >= src.size()) continue;
        const glm::vec3 a = positions[tri[0]], b = positions[tri[1]], c = positions[tri[2]];
        const float edge = std::max({glm::distance(a, b), glm::distance(b, c), glm::distance(c, a)});
        // See-through looks stay whole: they are few and drawn in their own order.
        const bool large = !mat.transparent && edge > cells.ownMetres;
        const glm::vec3 mid = (a + b + c) / 3.0f;
        const int cx = large || mat.transparent ? 0 : static_cast<int>(std::floor(mid.x / cellMetres));
        const int cz = large || mat.transparent ? 0 : static_cast<int>(std::floor(mid.z / cellMetres));
        const float reach = large ? 0.0f : piece.detailReach;
        const Key key{mat.transparent,   merged ? 0 : mat.id(), large,         reach, band.beyondMetres,
                      band.withinMetres, band.anchor.x,         band.anchor.y, cx,    cz};
        auto [it, added] = slots.try_emplace(key, batches.size());
        if (added) {
          StaticBatch& fresh = batches.emplace_back();
          fresh.look = piece.material;
          fresh.merged = merged;
          fresh.large = large;
          fresh.detailReach = reach;
          fresh.band = band;
        }
        const std::size_t slot = it->second;
        StaticBatch& batch = batches[slot];
        for (std::uint32_t v : tri) {
          std::uint32_t* index = nullptr;
          if (firstBatch[v] == kNoBatch) {
            firstBatch[v] = slot;
            firstIndex[v] = kUnset;
          }
          if (firstBatch[v] == slot) {
            index = &firstIndex[v];
          } else {
            index = &otherIndex.try_emplace((static_cast<std::uint64_t>(slot) << 32) | v, kUnset).first->second;
          }
          if (*index == kUnset) {
            *index = static_cast<std::uint32_t>(batch.vertices.size());
            batch.vertices.push_back(BakedVertex::make(positions[v], normals[v], src[v].uv, tint, unlit));
            batch.bounds.add(positions[v]);
          }
          batch.indices.push_back(*index);
        }
      }
    };
    // Each shape from where the one before it ends to where the next begins.
    for (std::size_t s = 0; s <= piece.farShapes.size(); ++s) {
      const Mesh* shape = s == 0 ? piece.mesh : piece.farShapes[s - 1].mesh;
      band.beyondMetres = s == 0 ? 0.0f : std::max(piece.farShapes[s - 1].metres, kFullDetailMetres);
      band.withinMetres = s < piece.farShapes.size() ? std::max(piece.farShapes[s].metres, kFullDetailMetres) : 0.0f;
      if (shape) addShape(*shape);
    }
  }
  // The map's order: opaque first, and batches of one look and kind side by side.
  world.batches.reserve(batches.size());
  for (const auto& [key, slot] : slots) world.batches.push_back(std::move(batches[slot]));
  return world;
}

}  // namespace velmora::engine::render
