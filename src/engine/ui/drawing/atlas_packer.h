#pragma once
// Where pictures go on one page of a texture atlas: rows ("shelves") filled left to right,
// stacked top to bottom, the page growing downwards only as far as its rows reach, so that
// a page holds what it holds and little more. No GL: the drawing code keeps the textures.
#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace velmora::engine::ui {

struct AtlasPackerDefinition {
  int width = 1024;       // texels; every page is this wide
  int maxHeight = 2048;   // texels; a page never grows beyond (2048 is what every GLES 3 device takes)
  int heightStep = 128;   // texels; the page's height grows in steps of this
  int gutter = 1;         // texels kept free around each picture, so filtering never reads a neighbour
};

class AtlasPacker {
 public:
  explicit AtlasPacker(AtlasPackerDefinition definition = {});

  // The top-left texel of a picture of this size (its gutter around it); nullopt when the
  // page has no room left for it or it is larger than a page.
  std::optional<glm::ivec2> add(glm::ivec2 size);
  // The texels the page needs now: its width, and its height rounded up to the step.
  glm::ivec2 size() const;
  const AtlasPackerDefinition& definition() const { return def_; }

 private:
  struct Shelf {
    int y = 0, height = 0;  // with the gutters
    int usedWidth = 0;      // with the gutters
  };
  AtlasPackerDefinition def_;
  std::vector<Shelf> shelves_;
  int usedHeight_ = 0;
};

}  // namespace velmora::engine::ui
