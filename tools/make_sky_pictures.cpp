// Draws the sky popup's previews: each of the game's skies as the player sees it from the road,
// a wide look towards the sun's side with the horizon in the lower third, worked out by the same
// CPU sky the renderer draws (engine/render/sky_picture.h), so a preview is the sky it names.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <stb/stb_image_write.h>

#include "engine/render/material.h"
#include "engine/render/sky_picture.h"

namespace render = velmora::engine::render;

namespace {

constexpr int kTexels = 128;  // shown at about 110 units on the popup's tiles
constexpr float kFieldOfViewDegrees = 75.0f;
constexpr float kLookUpDegrees = 22.0f;  // puts the horizon in the lower third

bool drawSky(const std::string& name, const std::filesystem::path& file) {
  const render::SharedMaterial sky = render::makeSkyMaterial(name);
  if (!sky) return false;
  const render::SkyLook look = render::SkyLook::of(*sky, false);
  glm::vec3 towards(look.sunDir.x, 0.0f, look.sunDir.z);
  if (glm::length(towards) < 1e-3f) towards = {0.0f, 0.0f, 1.0f};
  towards = glm::normalize(towards);
  const float up = glm::radians(kLookUpDegrees);
  const glm::vec3 dir = glm::normalize(towards * std::cos(up) + glm::vec3(0.0f, std::sin(up), 0.0f));
  const glm::mat4 proj = glm::perspective(glm::radians(kFieldOfViewDegrees), 1.0f, 0.1f, 10.0f);
  const glm::mat4 inverse = glm::inverse(proj * glm::lookAt(glm::vec3(0.0f), dir, glm::vec3(0.0f, 1.0f, 0.0f)));
  const std::vector<std::uint8_t> rows = render::skyFace(look, inverse, kTexels);
  // The sky's rows run from the bottom; a PNG's from the top.
  std::vector<std::uint8_t> png(rows.size());
  const std::size_t stride = static_cast<std::size_t>(kTexels) * 4;
  for (int y = 0; y < kTexels; ++y)
    std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>(y * stride), stride,
                png.begin() + static_cast<std::ptrdiff_t>((kTexels - 1 - y) * stride));
  return stbi_write_png(file.string().c_str(), kTexels, kTexels, 4, png.data(), static_cast<int>(stride)) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: velmora_make_sky_pictures OUTDIR\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::filesystem::create_directories(out);
  for (const std::string& name : render::skyNames()) {
    const std::filesystem::path file = out / (name + ".png");
    if (!drawSky(name, file)) {
      std::fprintf(stderr, "could not draw %s\n", file.string().c_str());
      return 1;
    }
    std::printf("drew %s\n", file.string().c_str());
  }
  return 0;
}
