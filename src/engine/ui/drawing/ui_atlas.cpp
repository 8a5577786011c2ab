#include "engine/ui/drawing/ui_atlas.h"

#include <algorithm>

namespace velmora::engine::ui {

namespace {

GLuint newTexture(glm::ivec2 size) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return id;
}

}  // namespace

UiAtlas::UiAtlas(AtlasPackerDefinition definition) : def_(definition) {}

UiAtlas::~UiAtlas() {
  for (Page& p : pages_) glDeleteTextures(1, &p.texture);
  if (copyFramebuffer_) glDeleteFramebuffers(1, &copyFramebuffer_);
}

std::size_t UiAtlas::bytes() const {
  std::size_t n = 0;
  for (const Page& p : pages_) n += static_cast<std::size_t>(p.size.x) * static_cast<std::size_t>(p.size.y) * 4;
  return n;
}

// The page's texture made as tall as its rows reach; what it held is copied across on the GPU.
void UiAtlas::fitTexture(Page& page) {
  const glm::ivec2 want = page.packer.size();
  if (page.texture && want == page.size) return;
  const GLuint grown = newTexture(want);
  if (page.texture) {
    GLint readBinding = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readBinding);
    if (!copyFramebuffer_) glGenFramebuffers(1, &copyFramebuffer_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, copyFramebuffer_);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, page.texture, 0);
    glBindTexture(GL_TEXTURE_2D, grown);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, page.size.x, page.size.y);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readBinding));
    glDeleteTextures(1, &page.texture);
  }
  page.texture = grown;
  page.size = want;
}

std::optional<AtlasRegion> UiAtlas::add(const std::uint8_t* rgba, glm::ivec2 size, AtlasEdge edge) {
  std::optional<glm::ivec2> at;
  int index = 0;
  for (; index < pages(); ++index) {
    if ((at = pages_[static_cast<std::size_t>(index)].packer.add(size))) break;
  }
  if (!at) {
    AtlasPacker packer(def_);
    at = packer.add(size);
    if (!at) return std::nullopt;
    pages_.push_back({packer, 0, {0, 0}});
    index = pages() - 1;
  }
  Page& page = pages_[static_cast<std::size_t>(index)];
  fitTexture(page);

  // The picture with a one-texel border: its own edge texels, or transparent white.
  const int g = def_.gutter;
  const glm::ivec2 outer = size + 2 * g;
  std::vector<std::uint8_t> framed(static_cast<std::size_t>(outer.x) * static_cast<std::size_t>(outer.y) * 4, 0);
  for (int y = 0; y < outer.y; ++y) {
    for (int x = 0; x < outer.x; ++x) {
      std::uint8_t* dst = &framed[(static_cast<std::size_t>(y) * outer.x + x) * 4];
      const bool border = x < g || y < g || x >= size.x + g || y >= size.y + g;
      if (border && edge == AtlasEdge::Clear) {
        dst[0] = dst[1] = dst[2] = 255;
        continue;
      }
      const int sx = std::clamp(x - g, 0, size.x - 1), sy = std::clamp(y - g, 0, size.y - 1);
      const std::uint8_t* src = &rgba[(static_cast<std::size_t>(sy) * size.x + sx) * 4];
      std::copy(src, src + 4, dst);
    }
  }
  glBindTexture(GL_TEXTURE_2D, page.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, at->x - g, at->y - g, outer.x, outer.y, GL_RGBA, GL_UNSIGNED_BYTE, framed.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  return AtlasRegion{index, *at, size};
}

}  // namespace velmora::engine::ui
