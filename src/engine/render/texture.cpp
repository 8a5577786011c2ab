/*
 * Turns PNG and JPEG files, or a computed checker pattern, into RGBA pixels held in memory. A path
 * is first resolved to a file, then decoded; a failure at either step is logged and comes back as
 * an empty result. Shared textures go through finishTexture, which numbers them and makes them
 * immutable, while readPicture hands out a plain picture with no number. loadTexture adds a cache
 * on top that holds its textures until the program ends.
 */
#include "engine/render/texture.h"

#include <atomic>
#include <map>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb/stb_image.h>

#include "engine/core/asset_file.h"
#include "engine/core/log.h"

namespace velmora::engine::render {

namespace {
// Starts at 1, so 0 is left to mean a picture that has not been finished.
std::atomic<std::uint64_t> nextTextureId{1};
}  // namespace

SharedTexture finishTexture(Texture texture) {
  texture.id = nextTextureId++;
  return std::make_shared<const Texture>(std::move(texture));
}

std::optional<Texture> readPicture(const core::Resources& resources, std::string_view path) {
  const auto file = resources.resolve(path);
  if (!file) {
    core::logWarn("picture not found: {}", path);
    return std::nullopt;
  }
  const std::string name = file->string();
  const std::optional<std::string> bytes = core::readAssetFile(*file);
  // stb_image takes the length as an int, so a larger file is refused before the cast below.
  if (!bytes || bytes->size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    core::logWarn("picture unreadable: {}", name);
    return std::nullopt;
  }
  int w = 0, h = 0, n = 0;
  // The final 4 asks for RGBA whatever the file holds; n receives the file's own channel count.
  stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()),
                                          static_cast<int>(bytes->size()), &w, &h, &n, 4);
  if (!pixels) {
    core::logWarn("picture unreadable: {} ({})", name, stbi_failure_reason());
    return std::nullopt;
  }
  Texture t;
  t.name = std::string(path);
  t.width = w;
  t.height = h;
  t.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
  t.repeat = false;
  stbi_image_free(pixels);
  return t;
}

std::optional<PictureSize> readPictureSize(const core::Resources& resources, std::string_view path) {
  const auto file = resources.resolve(path);
  if (!file) {
    core::logWarn("picture not found: {}", path);
    return std::nullopt;
  }
  int w = 0, h = 0, n = 0;
  if (!stbi_info(file->string().c_str(), &w, &h, &n)) {
    core::logWarn("picture unreadable: {} ({})", file->string(), stbi_failure_reason());
    return std::nullopt;
  }
  return PictureSize{w, h};
}

SharedTexture loadTexture(const core::Resources& resources, std::string_view path) {
  static std::map<std::string, SharedTexture, std::less<>> cache;
  const auto file = resources.resolve(path);
  if (!file) {
    core::logWarn("picture not found: {}", path);
    return nullptr;
  }
  // Keyed by the resolved file, so two paths that lead to one file share a texture, named after
  // the path loaded first. Failures are not kept: the next call tries again.
  const std::string key = file->string();
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  std::optional<Texture> t = readPicture(resources, path);
  if (!t) return nullptr;
  return cache[key] = finishTexture(std::move(*t));
}

SharedTexture checkerTexture(std::uint32_t a, std::uint32_t b, int size, int squares) {
  Texture t;
  t.name = "Checker";
  t.width = t.height = size;
  t.rgba.resize(static_cast<std::size_t>(size) * size * 4);
  // With size 64 and squares 8 a cell is 8 pixels, so pixel (8, 0) gives 1 + 0, odd, and takes b.
  // The inner max avoids dividing by zero, the outer one a zero-wide cell when squares exceeds
  // size.
  const int cell = std::max(1, size / std::max(1, squares));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const std::uint32_t c = ((x / cell + y / cell) % 2) ? b : a;
      std::uint8_t* p = &t.rgba[(static_cast<std::size_t>(y) * size + x) * 4];
      // Colours are packed with red in the highest byte and alpha in the lowest.
      p[0] = static_cast<std::uint8_t>(c >> 24);
      p[1] = static_cast<std::uint8_t>(c >> 16);
      p[2] = static_cast<std::uint8_t>(c >> 8);
      p[3] = static_cast<std::uint8_t>(c);
    }
  }
  return finishTexture(std::move(t));
}

}  // namespace velmora::engine::render
