#pragma once
// The procedural sky worked out on the CPU, once per sky: a gradient from the horizon to the
// zenith, two octaves of value-noise clouds, stars at night and the sun's disc and glow, or below
// the horizon the sky's ground (none under haze, where the land's own end hides in it). The
// renderer draws the result on a box around the eye, so no frame pays for the noise.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/material.h"

namespace velmora::engine::render {

struct SkyLook {
  glm::vec3 zenith{0.3f, 0.5f, 0.9f};
  glm::vec3 horizon{0.8f, 0.85f, 0.9f};
  glm::vec3 ground{0.4f, 0.4f, 0.4f};
  float groundShare = 1.0f;  // 0 under haze
  glm::vec3 sunColor{1.0f};
  glm::vec3 sunDir{0.0f, 1.0f, 0.0f};  // unit, towards the sun
  float sunSize = 0.0f;                // 0: no disc
  float clouds = 0.0f;
  float stars = 0.0f;

  // A sky material's settings ("_SkyTint", "_HorizonColor", ... see makeSkyMaterial), at no turn.
  static SkyLook of(const Material& sky, bool hazed);
  // Under haze every direction below the horizon has the one colour skyColour gives straight
  // down: a frame can clear to it and draw only the upper half of the sky.
  bool plainBelowHorizon() const { return groundShare == 0.0f; }
  bool operator==(const SkyLook&) const = default;
};

// The sky's colour along a unit direction.
glm::vec3 skyColour(const SkyLook& look, glm::vec3 dir);

// A square picture of the sky through a 90 degree view: texel (x, y) looks along
// inverseViewProj * (ndc, 1, 1) at its centre; rows from the bottom, RGBA8. Rows are shared out
// over a few threads.
std::vector<std::uint8_t> skyFace(const SkyLook& look, const glm::mat4& inverseViewProj, int texels);

}  // namespace velmora::engine::render
