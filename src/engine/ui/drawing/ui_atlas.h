#pragma once
// The UI's pictures and glyphs packed into a few RGBA textures ("pages"), so that a screen of
// icons, car pictures and labels draws in a call or two. A page is as tall as what it holds.
// No pixels are kept in memory: each entry says how to draw its pixels again (read its file,
// rasterise its glyph), so what arrives during a frame is drawn onto its page just before the
// frame is, and a page that must grow is drawn afresh at its new size rather than copied,
// which would hold the old and the new page at once. Needs the window's OpenGL context.
#include <cstdint>
#include <functional>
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

  // The pixels of an entry, RGBA rows top to bottom, of the size it was added with (empty when
  // they can no longer be had: the entry is left transparent).
  using Pixels = std::function<std::vector<std::uint8_t>()>;
  // A place for a picture of this size, its pixels drawn by the next upload(); nullopt when
  // it is larger than a page.
  std::optional<AtlasRegion> add(glm::ivec2 size, AtlasEdge edge, Pixels pixels);
  // Draws what was added since the last call onto the pages, growing them to fit.
  void upload();
  GLuint texture(int page) const { return pages_[static_cast<std::size_t>(page)].texture; }
  glm::ivec2 pageSize(int page) const { return pages_[static_cast<std::size_t>(page)].size; }
  int pages() const { return static_cast<int>(pages_.size()); }
  std::size_t bytes() const;  // texels held on the GPU, 4 bytes each

 private:
  struct Entry {
    glm::ivec2 at{0};  // top-left texel of the picture itself
    glm::ivec2 size{0};
    AtlasEdge edge = AtlasEdge::Clamp;
    Pixels pixels;
  };
  struct Page {
    AtlasPacker packer;
    GLuint texture = 0;
    glm::ivec2 size{0};
    std::vector<Entry> entries;
    std::size_t drawn = 0;  // entries already on the texture
  };
  void draw(const Entry& e) const;

  AtlasPackerDefinition def_;
  std::vector<Page> pages_;
};

}  // namespace velmora::engine::ui
