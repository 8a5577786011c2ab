#pragma once
// Pictures for materials: loaded from assets/ or drawn by code (no copied art). RGBA, 8 bits.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/resources.h"

namespace velmora::engine::render {

struct Texture {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // rows top to bottom
  bool repeat = true;              // tiles when texture coordinates leave 0..1 (roads, grass)
  std::uint64_t id = 0;
};

using SharedTexture = std::shared_ptr<const Texture>;

// Gives the picture its id; every texture passes through here.
SharedTexture finishTexture(Texture texture);
// A PNG (or JPEG) by resource path, kept once loaded; nullptr (warned) when missing or unreadable.
SharedTexture loadTexture(const core::Resources& resources, std::string_view path);
// The same picture read afresh and not kept, for a caller that lets go of the pixels once they
// are on the GPU (the UI's atlas); nullopt (warned) when missing or unreadable. Its id is 0.
std::optional<Texture> readPicture(const core::Resources& resources, std::string_view path);
struct PictureSize {
  int width = 0, height = 0;  // pixels
};
// A picture's size from its file's header, without reading its pixels; nullopt (warned) as above.
std::optional<PictureSize> readPictureSize(const core::Resources& resources, std::string_view path);
// A two-colour checker, squares pixels wide; the road's lane marks and test patterns use it.
SharedTexture checkerTexture(std::uint32_t rgbaA, std::uint32_t rgbaB, int size = 64, int squares = 8);

}  // namespace velmora::engine::render
