/*
 * Measures how many pixels each sprite would paint, then trims the list in place until the sum
 * fits the budget. Sorting goes through a list of indices, so the sprites that stay keep their
 * original order.
 */
#include "engine/render/particle_budget.h"

#include <algorithm>
#include <numeric>

namespace velmora::engine::render {

float spriteScreenArea(const ParticleSprite& s, const glm::mat4& viewProj, float focalPixels) {
  const float depth = (viewProj * glm::vec4(glm::vec3(s.posSize), 1.0f)).w;
  if (depth <= 1e-3f) return 0.0f;
  // With a perspective matrix, clip w is the depth along the view: a 2 m sprite at depth 10 with
  // 600 focal pixels has a side of 120 and an area of 14400.
  const float side = s.posSize.w * focalPixels / depth;
  return side * side;
}

std::size_t fitParticleBudget(std::vector<ParticleSprite>& sprites, const glm::mat4& viewProj, float focalPixels,
                              float budgetPixels, float* usedPixels) {
  std::vector<float> area(sprites.size());
  double total = 0.0;
  for (std::size_t i = 0; i < sprites.size(); ++i)
    total += area[i] = spriteScreenArea(sprites[i], viewProj, focalPixels);
  if (total <= budgetPixels) {
    if (usedPixels) *usedPixels = static_cast<float>(total);
    return 0;
  }
  std::vector<std::size_t> order(sprites.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return area[a] < area[b]; });
  std::vector<bool> keep(sprites.size(), false);
  double used = 0.0;
  for (std::size_t i : order) {
    // Areas ascend from here, so once one does not fit, no later one can.
    if (used + area[i] > budgetPixels) break;
    used += area[i];
    keep[i] = true;
  }
  std::size_t out = 0;
  for (std::size_t i = 0; i < sprites.size(); ++i)
    if (keep[i]) sprites[out++] = sprites[i];
  const std::size_t dropped = sprites.size() - out;
  sprites.resize(out);
  if (usedPixels) *usedPixels = static_cast<float>(used);
  return dropped;
}

}  // namespace velmora::engine::render
