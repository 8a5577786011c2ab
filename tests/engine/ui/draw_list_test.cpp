// What a frame of UI quads becomes on the GPU: what cannot show is dropped, stacked plain fills
// are blended once to the same colour, runs of one texture are one call.
#include "engine/ui/drawing/draw_list.h"

#include <gtest/gtest.h>

namespace velmora::engine::ui {
namespace {

constexpr int kPage = 0;
constexpr int kOther = 1;
const glm::vec2 kWhite{1.5f, 1.5f};
const Rect kScreen{{0, 0}, {1280, 720}};

std::array<glm::vec2, 4> corners(const Rect& r) {
  return {r.min(), glm::vec2(r.max().x, r.min().y), r.max(), glm::vec2(r.min().x, r.max().y)};
}

void picture(UiDrawList& list, int texture, const Rect& r, glm::vec4 color, UiTexels texels = UiTexels::Translucent) {
  list.addQuad(texture, corners(r), {0, 0}, {1, 1}, color, texels, true);
}

// The colour the framebuffer ends with after blending `colours` in turn over `under`.
glm::vec3 blended(glm::vec3 under, std::initializer_list<glm::vec4> colours) {
  for (glm::vec4 c : colours) under = glm::vec3(c) * c.a + under * (1.0f - c.a);
  return under;
}

// Each pixel's colour after drawing the list's vertices over `under`: quads laid out on whole
// pixels, so the rectangles' areas tell which pixels they cover.
glm::vec3 colourAt(const UiDrawList& list, glm::vec2 pixel, glm::vec3 under) {
  const auto& v = list.vertices();
  for (std::size_t i = 0; i + 5 < v.size(); i += 6) {
    const glm::vec2 lo = glm::min(v[i].pos, v[i + 2].pos), hi = glm::max(v[i].pos, v[i + 2].pos);
    if (pixel.x >= lo.x && pixel.y >= lo.y && pixel.x < hi.x && pixel.y < hi.y) under = blended(under, {v[i].color});
  }
  return under;
}

void expectNear(glm::vec3 a, glm::vec3 b) {
  EXPECT_NEAR(a.r, b.r, 1e-5f);
  EXPECT_NEAR(a.g, b.g, 1e-5f);
  EXPECT_NEAR(a.b, b.b, 1e-5f);
}

TEST(UiDrawList, WhatCannotShowMakesNoQuad) {
  UiDrawList list;
  // A see-through view over the whole screen that only takes drags; a faded-out label.
  picture(list, kPage, kScreen, {0, 0, 0, 0});
  list.addQuad(kPage, corners({{10, 10}, {20, 20}}), {0, 0}, {1, 1}, {1, 1, 1, 0}, UiTexels::Translucent, false);
  // A popup scaled to nothing.
  list.addFill(kPage, {{640, 360}, {0, 0}}, kWhite, {1, 1, 1, 1});
  const UiVertex clear[3] = {
      {{0, 0}, {0, 0}, glm::vec4(0)}, {{9, 0}, {0, 0}, glm::vec4(0)}, {{0, 9}, {0, 0}, glm::vec4(0)}};
  list.addTriangles(kPage, clear);
  list.finish();
  EXPECT_TRUE(list.vertices().empty());
  EXPECT_TRUE(list.batches().empty());
  EXPECT_EQ(list.shapes(), 0);
}

TEST(UiDrawList, AQuadUnderALaterOpaqueQuadIsNotDrawn) {
  struct Case {
    const char* what;
    Rect under;
    Rect over;
    glm::vec4 overColour;
    UiTexels overTexels;
    bool overAxisAligned;
    bool underHidden;
  };
  const Case cases[] = {
      {"inside an opaque fill",
       {{100, 100}, {50, 50}},
       {{90, 90}, {100, 100}},
       {0.2f, 0.3f, 0.4f, 1},
       UiTexels::Plain,
       true,
       true},
      {"the same rectangle",
       {{100, 100}, {50, 50}},
       {{100, 100}, {50, 50}},
       {1, 1, 1, 1},
       UiTexels::Opaque,
       true,
       true},
      {"an opaque picture", {{100, 100}, {50, 50}}, {{0, 0}, {400, 400}}, {1, 1, 1, 1}, UiTexels::Opaque, true, true},
      {"sticking out by a pixel",
       {{100, 100}, {50, 50}},
       {{101, 90}, {100, 100}},
       {1, 1, 1, 1},
       UiTexels::Plain,
       true,
       false},
      {"a translucent fill",
       {{100, 100}, {50, 50}},
       {{0, 0}, {400, 400}},
       {1, 1, 1, 0.99f},
       UiTexels::Plain,
       true,
       false},
      {"a picture with see-through texels",
       {{100, 100}, {50, 50}},
       {{0, 0}, {400, 400}},
       {1, 1, 1, 1},
       UiTexels::Translucent,
       true,
       false},
      {"a turned quad", {{100, 100}, {50, 50}}, {{0, 0}, {400, 400}}, {1, 1, 1, 1}, UiTexels::Plain, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UiDrawList list;
    picture(list, kOther, c.under, {1, 0, 0, 1});
    list.addQuad(kPage, corners(c.over), kWhite, kWhite, c.overColour, c.overTexels, c.overAxisAligned);
    list.finish();
    EXPECT_EQ(list.shapes(), c.underHidden ? 1 : 2);
    ASSERT_FALSE(list.batches().empty());
    EXPECT_EQ(list.batches().front().texture, c.underHidden ? kPage : kOther);
  }
}

TEST(UiDrawList, OnlyWhatComesLaterHides) {
  UiDrawList list;
  list.addFill(kPage, kScreen, kWhite, {0.1f, 0.1f, 0.1f, 1});  // an opaque backdrop...
  picture(list, kOther, {{100, 100}, {50, 50}}, {1, 1, 1, 1});  // ...under the icon drawn on it
  list.finish();
  EXPECT_EQ(list.shapes(), 2);
}

TEST(UiDrawList, APopupBackdropOverADimmedScreenBlendsEachPixelOnce) {
  const glm::vec3 scene(0.3f, 0.6f, 0.9f);
  const glm::vec4 dim{0, 0, 0, 0.55f}, card{0.08f, 0.10f, 0.16f, 0.92f}, inner{0.9f, 0.5f, 0.1f, 0.5f};
  const Rect cardRect{{60, 60}, {1160, 600}}, innerRect{{100, 200}, {200, 100}};
  UiDrawList list;
  list.addFill(kPage, kScreen, kWhite, dim);
  list.addFill(kPage, cardRect, kWhite, card);
  list.addFill(kPage, innerRect, kWhite, inner);
  list.finish();
  // One call; the screen covered once: no two quads share a pixel.
  ASSERT_EQ(list.batches().size(), 1u);
  float area = 0.0f;
  const auto& v = list.vertices();
  for (std::size_t i = 0; i + 5 < v.size(); i += 6) {
    const glm::vec2 size = glm::abs(v[i + 2].pos - v[i].pos);
    area += size.x * size.y;
  }
  EXPECT_FLOAT_EQ(area, kScreen.size.x * kScreen.size.y);
  // And every pixel ends as the three blended in turn would leave it.
  expectNear(colourAt(list, {5, 5}, scene), blended(scene, {dim}));
  expectNear(colourAt(list, {1250, 700}, scene), blended(scene, {dim}));
  expectNear(colourAt(list, {70, 70}, scene), blended(scene, {dim, card}));
  expectNear(colourAt(list, {1219, 659}, scene), blended(scene, {dim, card}));
  expectNear(colourAt(list, {150, 250}, scene), blended(scene, {dim, card, inner}));
}

TEST(UiDrawList, FillsMergeOnlyWhenNothingComesBetween) {
  UiDrawList list;
  list.addFill(kPage, kScreen, kWhite, {0, 0, 0, 0.5f});
  picture(list, kPage, {{10, 10}, {40, 40}}, {1, 1, 1, 1});  // a label between the two backdrops
  list.addFill(kPage, kScreen, kWhite, {0, 0, 0, 0.5f});
  // One reaching outside the fill under it.
  list.addFill(kPage, {{1200, 650}, {200, 200}}, kWhite, {1, 0, 0, 0.5f});
  list.finish();
  EXPECT_EQ(list.shapes(), 4);
}

TEST(UiDrawList, RunsOfOneTextureAreOneCall) {
  UiDrawList list;
  for (int i = 0; i < 5; ++i) picture(list, kPage, {{10.0f + 30.0f * i, 10}, {20, 20}}, {1, 1, 1, 1});
  picture(list, kOther, {{10, 100}, {20, 20}}, {1, 1, 1, 1});
  picture(list, kPage, {{40, 100}, {20, 20}}, {1, 1, 1, 1});
  list.finish();
  ASSERT_EQ(list.batches().size(), 3u);
  EXPECT_EQ(list.batches()[0].count, 30);
  EXPECT_EQ(list.batches()[1].first, 30);
  EXPECT_EQ(list.batches()[2].texture, kPage);
  EXPECT_EQ(list.vertices().size(), 42u);
  // A new frame starts empty.
  list.clear();
  list.finish();
  EXPECT_TRUE(list.batches().empty());
}

TEST(UiDrawList, ComposedColoursMatchTwoBlends) {
  const glm::vec4 pairs[][2] = {{{0, 0, 0, 0.55f}, {0.08f, 0.1f, 0.16f, 0.92f}},
                                {{1, 0, 0, 1}, {0, 0, 1, 0.25f}},
                                {{0.2f, 0.4f, 0.6f, 0.1f}, {0.9f, 0.9f, 0.2f, 1}}};
  for (const auto& [under, over] : pairs) {
    const glm::vec4 one = composeOver(under, over);
    for (glm::vec3 dst : {glm::vec3(0), glm::vec3(1), glm::vec3(0.3f, 0.7f, 0.5f)})
      expectNear(blended(dst, {one}), blended(dst, {under, over}));
  }
}

}  // namespace
}  // namespace velmora::engine::ui
