#pragma once
// One frame of the UI as the quads it paints, back to front, and what reaches the GPU of it:
// nothing for what cannot show (a quad of alpha 0, one hidden under a later opaque quad),
// stacked plain fills blended once (a popup's backdrop over a dimmed screen), and runs of one
// texture drawn in one call. No GL: textures are the caller's numbers.
#include <array>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/layout.h"

namespace velmora::engine::ui {

struct UiVertex {
  glm::vec2 pos;  // pixels, origin top-left
  glm::vec2 uv;   // in the texture's own units (the caller scales them per texture)
  glm::vec4 color;
};

// What a quad's texels are, as far as covering what lies under it goes.
enum class UiTexels {
  Translucent,  // some texels let the picture under them through (glyphs, icons)
  Opaque,       // every texel is opaque (a photo-like picture)
  Plain,        // one white texel across the quad: a plain fill of its colour
};

// A run of vertices drawn in one call with one texture.
struct UiBatch {
  int texture = 0;
  int first = 0;  // first vertex
  int count = 0;  // vertices, three per triangle
};

class UiDrawList {
 public:
  void clear();
  // A quad with its corners in order round it (a to b to c to d), texture coordinates uvA at
  // the first corner and uvB at the third; axisAligned when its corners are those of its bounds.
  void addQuad(int texture, const std::array<glm::vec2, 4>& corners, glm::vec2 uvA, glm::vec2 uvB, glm::vec4 color,
               UiTexels texels, bool axisAligned);
  // A plain axis-aligned rectangle, uv the white texel's coordinates.
  void addFill(int texture, const Rect& rect, glm::vec2 uv, glm::vec4 color);
  // Triangles (a radial fill): drawn in place, hidden when a later opaque quad covers them all.
  void addTriangles(int texture, std::span<const UiVertex> vertices);

  // Culls, merges and batches what was added; vertices() and batches() read the result.
  void finish();
  const std::vector<UiVertex>& vertices() const { return out_; }
  const std::vector<UiBatch>& batches() const { return batches_; }
  int shapes() const { return shapes_; }  // quads and triangle fans drawn, after culling and merging

 private:
  struct Shape {
    int texture = 0;
    Rect bounds;
    glm::vec4 color{1.0f};
    UiTexels texels = UiTexels::Translucent;
    bool axisAligned = false;
    int first = 0, count = 0;  // in staged_
    glm::vec2 plainUv{0.0f};   // Plain only
  };
  bool opaque(const Shape& s) const;
  bool plainFill(const Shape& s) const;
  void emit(const Shape& s);
  void emitFill(int texture, const Rect& r, glm::vec2 uv, glm::vec4 color);

  std::vector<Shape> shapesIn_;
  std::vector<UiVertex> staged_;
  std::vector<UiVertex> out_;
  std::vector<UiBatch> batches_;
  std::vector<Rect> occluders_;
  std::vector<char> hidden_;
  int shapes_ = 0;
};

// The one colour that, blended once, gives what `under` then `over` give blended in turn
// (source alpha, one minus source alpha).
glm::vec4 composeOver(glm::vec4 under, glm::vec4 over);

}  // namespace velmora::engine::ui
