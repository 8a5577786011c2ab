// Where pictures go on an atlas page: never on each other or their gutters, inside the page,
// the page only as tall as they reach.
#include "engine/ui/drawing/atlas_packer.h"

#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace velmora::engine::ui {
namespace {

struct Placed {
  glm::ivec2 at, size;
};

// Rectangles grown by the gutter must not overlap.
bool apart(const Placed& a, const Placed& b, int gutter) {
  const glm::ivec2 a0 = a.at - gutter, a1 = a.at + a.size + gutter, b0 = b.at - gutter, b1 = b.at + b.size + gutter;
  return a1.x <= b0.x || b1.x <= a0.x || a1.y <= b0.y || b1.y <= a0.y;
}

void expectSound(const std::vector<Placed>& placed, const AtlasPackerDefinition& def) {
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const Placed& p = placed[i];
    EXPECT_GE(p.at.x, def.gutter);
    EXPECT_GE(p.at.y, def.gutter);
    EXPECT_LE(p.at.x + p.size.x + def.gutter, def.width);
    EXPECT_LE(p.at.y + p.size.y + def.gutter, def.maxHeight);
    for (std::size_t j = i + 1; j < placed.size(); ++j)
      EXPECT_TRUE(apart(p, placed[j], def.gutter)) << i << " and " << j;
  }
}

TEST(AtlasPacker, GarageScreenOfPicturesAndGlyphs) {
  AtlasPacker packer;
  std::vector<Placed> placed;
  auto add = [&](glm::ivec2 size) {
    const std::optional<glm::ivec2> at = packer.add(size);
    ASSERT_TRUE(at);
    placed.push_back({*at, size});
  };
  add({3, 3});  // the white block
  // The menu's icons and glyphs of a few sizes, then the 18 car pictures of the garage.
  for (int i = 0; i < 12; ++i) add({128, 128});
  for (int px : {16, 23, 31, 46, 84})
    for (int c = 0; c < 40; ++c) add({px * (5 + c % 4) / 8, px * (6 + c % 5) / 8});
  for (int car = 0; car < 18; ++car) add({256, 160});
  expectSound(placed, packer.definition());
  std::size_t area = 0;
  for (const Placed& p : placed)
    area += static_cast<std::size_t>(p.size.x + 2) * static_cast<std::size_t>(p.size.y + 2);
  const glm::ivec2 page = packer.size();
  EXPECT_EQ(page.x, 1024);
  EXPECT_EQ(page.y % packer.definition().heightStep, 0);
  // Little more than what it holds: no more than a step of rows beyond three quarters full.
  EXPECT_LE(static_cast<double>(page.x) * (page.y - packer.definition().heightStep), area / 0.75);
}

TEST(AtlasPacker, RandomSizesNeverOverlapAndAFullPageSaysSo) {
  const AtlasPackerDefinition def{.width = 256, .maxHeight = 256, .heightStep = 64, .gutter = 1};
  AtlasPacker packer(def);
  std::mt19937 random(7);
  std::uniform_int_distribution<int> side(1, 60);
  std::vector<Placed> placed;
  int refused = 0;
  for (int i = 0; i < 400; ++i) {
    const glm::ivec2 size(side(random), side(random));
    if (const std::optional<glm::ivec2> at = packer.add(size))
      placed.push_back({*at, size});
    else
      ++refused;
  }
  expectSound(placed, def);
  EXPECT_GT(refused, 0);  // 400 pictures of up to 60 x 60 cannot all fit 256 x 256
  EXPECT_EQ(packer.size(), glm::ivec2(256, 256));
}

TEST(AtlasPacker, RefusesWhatCannotFitAnyPage) {
  AtlasPacker packer({.width = 128, .maxHeight = 128, .heightStep = 32, .gutter = 1});
  EXPECT_FALSE(packer.add({127, 10}));  // with its gutters, wider than the page
  EXPECT_FALSE(packer.add({10, 127}));
  EXPECT_FALSE(packer.add({0, 10}));
  EXPECT_EQ(packer.add({126, 126}), glm::ivec2(1, 1));
  EXPECT_FALSE(packer.add({1, 1}));
}

TEST(AtlasPacker, ThePageGrowsInStepsAsItFills) {
  AtlasPacker packer({.width = 100, .maxHeight = 1000, .heightStep = 50, .gutter = 0});
  EXPECT_EQ(packer.size().y, 50);  // an empty page still has its first step
  EXPECT_EQ(packer.add({100, 40}), glm::ivec2(0, 0));
  EXPECT_EQ(packer.size().y, 50);
  EXPECT_EQ(packer.add({60, 30}), glm::ivec2(0, 40));
  EXPECT_EQ(packer.add({40, 20}), glm::ivec2(60, 40));  // beside it, not below
  EXPECT_EQ(packer.size().y, 100);
  EXPECT_EQ(packer.add({40, 10}), glm::ivec2(60, 60));  // in the gap it left
  EXPECT_EQ(packer.size().y, 100);
}

}  // namespace
}  // namespace velmora::engine::ui
