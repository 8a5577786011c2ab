/*
 * Places pictures on shared texture pages and fills those textures later. Adding only reserves a
 * place and keeps a callback for the pixels, with no GL call; uploading creates or enlarges the
 * textures and draws the entries not yet drawn. Each page counts its drawn entries, and the
 * callbacks are kept because a page that grows is drawn afresh from all of them.
 */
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
}

std::size_t UiAtlas::bytes() const {
  std::size_t n = 0;
  // Counts allocated textures at four bytes a texel; a page not yet uploaded adds 0.
  for (const Page& p : pages_) n += static_cast<std::size_t>(p.size.x) * static_cast<std::size_t>(p.size.y) * 4;
  return n;
}

std::optional<AtlasRegion> UiAtlas::add(glm::ivec2 size, AtlasEdge edge, Pixels pixels) {
  std::optional<glm::ivec2> at;
  int index = 0;
  for (; index < pages(); ++index) {
    if ((at = pages_[static_cast<std::size_t>(index)].packer.add(size))) break;
  }
  if (!at) {
    // Tried on a fresh packer first, so a picture too large for any page leaves no empty page
    // behind.
    AtlasPacker packer(def_);
    at = packer.add(size);
    if (!at) return std::nullopt;
    pages_.push_back({packer, 0, {0, 0}, {}, 0});
    index = pages() - 1;
  }
  pages_[static_cast<std::size_t>(index)].entries.push_back({*at, size, edge, std::move(pixels)});
  return AtlasRegion{index, *at, size};
}

// The entry with a border as wide as the gutter: its own edge texels, or transparent white.
void UiAtlas::draw(const Entry& e) const {
  // Expects the page's texture to be bound. Pixels of an unexpected length leave the whole framed
  // area transparent.
  const std::vector<std::uint8_t> rgba = e.pixels();
  const std::size_t expected = static_cast<std::size_t>(e.size.x) * static_cast<std::size_t>(e.size.y) * 4;
  const int g = def_.gutter;
  const glm::ivec2 outer = e.size + 2 * g;
  std::vector<std::uint8_t> framed(static_cast<std::size_t>(outer.x) * static_cast<std::size_t>(outer.y) * 4, 0);
  if (rgba.size() == expected) {
    for (int y = 0; y < outer.y; ++y) {
      for (int x = 0; x < outer.x; ++x) {
        std::uint8_t* dst = &framed[(static_cast<std::size_t>(y) * outer.x + x) * 4];
        const bool border = x < g || y < g || x >= e.size.x + g || y >= e.size.y + g;
        if (border && e.edge == AtlasEdge::Clear) {
          // Alpha stays 0 from the initial fill; white keeps linear filtering from darkening the
          // picture's edge.
          dst[0] = dst[1] = dst[2] = 255;
          continue;
        }
        // Clamping repeats the nearest edge texel: with a gutter of 1, x = 0 and x = 1 both read
        // column 0.
        const int sx = std::clamp(x - g, 0, e.size.x - 1), sy = std::clamp(y - g, 0, e.size.y - 1);
        const std::uint8_t* src = &rgba[(static_cast<std::size_t>(sy) * e.size.x + sx) * 4];
        std::copy(src, src + 4, dst);
      }
    }
  }
  glTexSubImage2D(GL_TEXTURE_2D, 0, e.at.x - g, e.at.y - g, outer.x, outer.y, GL_RGBA, GL_UNSIGNED_BYTE, framed.data());
}

void UiAtlas::upload() {
  for (Page& page : pages_) {
    if (page.drawn == page.entries.size()) continue;
    const glm::ivec2 want = page.packer.size();
    // Texel positions survive growth, but the texture id changes and coordinates scaled by the
    // page size must be recomputed.
    if (want != page.size) {
      // The old page goes first, so the two are never held together.
      if (page.texture) glDeleteTextures(1, &page.texture);
      page.texture = newTexture(want);
      page.size = want;
      page.drawn = 0;
    }
    glBindTexture(GL_TEXTURE_2D, page.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (; page.drawn < page.entries.size(); ++page.drawn) draw(page.entries[page.drawn]);
    // Back to GL's default alignment for other uploads.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  }
}

}  // namespace velmora::engine::ui
