#pragma once
// Where pictures go on one page of a texture atlas: each as high up the page as it fits (the
// "skyline" of what is already placed, lowest top first, then leftmost), so car pictures,
// icons and glyphs of every size fill each other's gaps, and the page grows downwards only as
// far as they reach. No GL: the drawing code keeps the textures.
#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace velmora::engine::ui {

struct AtlasPackerDefinition {
  int width = 1024;      // texels; every page is this wide
  int maxHeight = 2048;  // texels; a page never grows beyond (2048 is what every GLES 3 device takes)
  int heightStep = 128;  // texels; the page grows in steps of this (half a MB at 1024 wide), seldom
                         // enough that drawing it afresh at each step costs little
  int gutter = 1;        // texels kept free around each picture, so filtering never reads a neighbour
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
  // Columns [x, x + width) are taken down to row y; the segments run left to right, end to end.
  struct Segment {
    int x = 0, y = 0, width = 0;
  };
  AtlasPackerDefinition def_;
  std::vector<Segment> skyline_;
  int usedHeight_ = 0;
};

}  // namespace velmora::engine::ui
