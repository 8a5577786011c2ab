#pragma once
// How much of the screen a frame's particles may paint: software and low-end GPUs are bound by
// the pixels they blend, and one explosion near the camera can cover the screen many times
// over. Each quality level allows so many screens of particle area; past that, the particles
// largest on screen (the nearest, which also hide the most of the road) are left out first.
#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

namespace velmora::engine::render {

struct ParticleSprite {
  glm::vec4 posSize;  // centre (world) and size (metres)
  glm::vec4 color;
};

// The sprite's square on screen, in pixels (0 behind the eye: clipped anyway).
float spriteScreenArea(const ParticleSprite& s, const glm::mat4& viewProj, float focalPixels);

// Keeps, in their order, the sprites whose areas fit in budgetPixels, smallest first; returns
// how many were left out, and the area the kept ones paint in usedPixels when asked.
std::size_t fitParticleBudget(std::vector<ParticleSprite>& sprites, const glm::mat4& viewProj, float focalPixels,
                              float budgetPixels, float* usedPixels = nullptr);

}  // namespace velmora::engine::render
