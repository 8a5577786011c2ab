#include <vector>

#include <epoxy/gl.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "engine/core/log.h"
#include "engine/render/renderer.h"

namespace velmora::engine::render {

bool saveScreenshot(const std::filesystem::path& file, glm::ivec2 size) {
  if (size.x <= 0 || size.y <= 0) return false;
  std::vector<unsigned char> pixels(static_cast<std::size_t>(size.x) * size.y * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // RGBA bytes are the one read format every GL and GLES context must offer.
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL rows run bottom to top, PNG rows top to bottom; alpha is forced opaque for viewers.
  std::vector<unsigned char> flipped(pixels.size());
  const std::size_t row = static_cast<std::size_t>(size.x) * 4;
  for (int y = 0; y < size.y; ++y)
    std::copy_n(&pixels[static_cast<std::size_t>(size.y - 1 - y) * row], row,
                &flipped[static_cast<std::size_t>(y) * row]);
  for (std::size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
  if (file.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
  }
  if (!stbi_write_png(file.string().c_str(), size.x, size.y, 4, flipped.data(), static_cast<int>(row))) {
    core::logError("screenshot not written: {}", file.string());
    return false;
  }
  core::logInfo("screenshot written: {}", file.string());
  return true;
}

}  // namespace velmora::engine::render
