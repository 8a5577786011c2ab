#pragma once
// The UI's pictures and glyphs packed into a few RGBA textures ("pages"), so that a screen of
// icons, car pictures and labels draws in a call or two. A page is as tall as what it holds
// and grows when more arrives (its texels copied on the GPU: no picture is kept in memory
// once it is there). Needs the window's OpenGL context.
#include <cstdint>
#include <optional>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/ui/drawing/atlas_packer.h"

namespace velmora::engine::ui {

struct AtlasRegion {
  int page = 0;
  glm::ivec2 position{0};  // top-left texel
  glm::ivec2 size{0};      // texels
};

enum class AtlasEdge {
  Clamp,  // the edge texels repeated round it, as a texture clamped at its edges reads (pictures)
  Clear,  // transparent round it (glyphs)
};

class UiAtlas {
 public:
  explicit UiAtlas(AtlasPackerDefinition definition = {});
  ~UiAtlas();
  UiAtlas(const UiAtlas&) = delete;
  UiAtlas& operator=(const UiAtlas&) = delete;

  // Copies the picture in (RGBA rows top to bottom); nullopt when it is larger than a page.
  std::optional<AtlasRegion> add(const std::uint8_t* rgba, glm::ivec2 size, AtlasEdge edge);
  GLuint texture(int page) const { return pages_[static_cast<std::size_t>(page)].texture; }
  glm::ivec2 pageSize(int page) const { return pages_[static_cast<std::size_t>(page)].size; }
  int pages() const { return static_cast<int>(pages_.size()); }
  std::size_t bytes() const;  // texels held on the GPU, 4 bytes each

 private:
  struct Page {
    AtlasPacker packer;
    GLuint texture = 0;
    glm::ivec2 size{0};
  };
  void fitTexture(Page& page);

  AtlasPackerDefinition def_;
  std::vector<Page> pages_;
  GLuint copyFramebuffer_ = 0;
};

}  // namespace velmora::engine::ui
