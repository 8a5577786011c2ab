/*
 * Keeps one bit row per layer for the whole process and answers whether two layers collide.
 * Setters advance a revision number, which each physics world compares at its step to decide
 * whether to rebuild its broadphase proxies.
 */
#include "engine/physics/layers.h"

#include <array>

#include "engine/core/run_statics.h"

namespace velmora::engine::physics {
namespace {

struct Matrix {
  std::array<std::uint32_t, kLayerCount> rows;
  std::uint64_t revision = 0;
  Matrix() { rows.fill(kAllLayers); }
};

Matrix& matrix() {
  // Created on first use, so code running during static initialisation finds it ready.
  static Matrix m;
  return m;
}

// A new run of the app starts with every pair colliding, whatever the last run's scenes switched.
const bool kMatrixResetRegistered = engine::core::registerRunStatic([] { matrix().rows.fill(kAllLayers); });

bool valid(int layer) { return layer >= 0 && layer < kLayerCount; }

}  // namespace

void setLayerCollision(int layerA, int layerB, bool collide) {
  if (!valid(layerA) || !valid(layerB)) return;
  Matrix& m = matrix();
  const std::uint32_t bitA = 1u << layerA;
  const std::uint32_t bitB = 1u << layerB;
  if (collide) {
    // Both rows change together, so a lookup needs only one. Switching off 8 and 10 clears bit 10
    // in row 8 and bit 8 in row 10.
    m.rows[layerA] |= bitB;
    m.rows[layerB] |= bitA;
  } else {
    m.rows[layerA] &= ~bitB;
    m.rows[layerB] &= ~bitA;
  }
  ++m.revision;
}

bool layersCollide(int layerA, int layerB) {
  if (!valid(layerA) || !valid(layerB)) return false;
  return (matrix().rows[layerA] >> layerB) & 1u;
}

std::uint32_t collisionMaskOf(int layer) { return valid(layer) ? matrix().rows[layer] : 0u; }

void resetLayerCollisions() {
  matrix().rows.fill(kAllLayers);
  ++matrix().revision;
}

std::uint64_t layerMatrixRevision() { return matrix().revision; }

}  // namespace velmora::engine::physics
