/*
 * Checks how anchors, pivots, offsets and scales turn into rectangles. The table tests build a
 * canvas with one rectangle, or with a button inside a popup, set the screen size and scaling, and
 * compare screenRect() with pixels worked out by hand. Single tests cover the local rect(), a
 * parent without a RectTransform and a rectangle without a canvas. The last test needs no world:
 * it converts layouts with anchorsAtCorners and places them through canvasFrame, childFrame and
 * canvasRect.
 */
#include <ostream>

#include <gtest/gtest.h>

#include "ui_scene.h"

namespace velmora::engine::ui {

// Kept out of the unnamed namespace below, because GoogleTest finds a printer through the
// namespace of the argument's type and would not look inside an unnamed one.
std::ostream& operator<<(std::ostream& os, const Rect& r) {
  return os << "(" << r.position.x << ", " << r.position.y << ", " << r.size.x << " x " << r.size.y << ")";
}

namespace {
using testing::centred;
using testing::makeCanvas;
using testing::makeRect;

void expectRectNear(const Rect& actual, const Rect& expected) {
  // The four checks are non-fatal, so one run reports each value that is off, together with the
  // whole rectangle.
  constexpr float kPixel = 1e-3f;
  EXPECT_NEAR(actual.position.x, expected.position.x, kPixel) << actual;
  EXPECT_NEAR(actual.position.y, expected.position.y, kPixel) << actual;
  EXPECT_NEAR(actual.size.x, expected.size.x, kPixel) << actual;
  EXPECT_NEAR(actual.size.y, expected.size.y, kPixel) << actual;
}

RectLayout corner(glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
  RectLayout l;
  // With both anchors and the pivot on one point, the offset runs from that corner of the parent
  // to the same corner of the rectangle. For {1, 1}, {-10, -20} and 100 x 50 on a 1280 wide
  // screen, the left edge is 1280 - 10 - 100 = 1170 and the top is 20.
  l.anchorMin = l.anchorMax = l.pivot = anchor;
  l.anchoredPosition = offset;
  l.sizeDelta = size;
  return l;
}

RectLayout bottomBar() {
  RectLayout l;
  l.anchorMin = {0, 0};
  l.anchorMax = {1, 0};
  l.pivot = {0.5f, 0};
  l.anchoredPosition = {0, 10};
  // Where the anchors are apart, sizeDelta is added to the span between them: 1280 - 40 = 1240
  // wide. Where they meet, it is the size itself: 80 high, with its top at 720 - 10 - 80 = 630.
  l.sizeDelta = {-40, 80};
  return l;
}

struct LayoutCase {
  const char* what;
  RectLayout layout;
  glm::vec2 screen;
  // 0 scales by screen width over 1280, 1 by screen height over 720. On 1280 x 1440 that makes the
  // scale 1 or 2.
  float match;
  ScaleMode mode;
  Rect expected;  // pixels, top-left origin
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.what; }

constexpr auto kMatch = ScaleMode::MatchWidthOrHeight;
constexpr auto kConstant = ScaleMode::ConstantPixelSize;

// Expected values follow from the scale. Centred on 1280 x 1440 with height followed, the scale is
// 2, the box 400 x 200, and its corner ((1280 - 400) / 2, (1440 - 200) / 2) = (440, 620). In the
// blended row both ratios are 1.5, so the blend cannot change the result.
const LayoutCase kLayoutCases[] = {
    {"centred at reference size", centred({200, 100}), {1280, 720}, 0, kMatch, {{540, 310}, {200, 100}}},
    {"centred at double size", centred({200, 100}), {2560, 1440}, 0, kMatch, {{1080, 620}, {400, 200}}},
    {"centred, constant pixel size", centred({200, 100}), {2560, 1440}, 0, kConstant, {{1180, 670}, {200, 100}}},
    {"centred on a tall screen, width followed",
     centred({200, 100}),
     {1280, 1440},
     0,
     kMatch,
     {{540, 670}, {200, 100}}},
    {"centred on a tall screen, height followed",
     centred({200, 100}),
     {1280, 1440},
     1,
     kMatch,
     {{440, 620}, {400, 200}}},
    {"top-right corner", corner({1, 1}, {-10, -20}, {100, 50}), {1280, 720}, 0, kMatch, {{1170, 20}, {100, 50}}},
    {"top-right corner on a wide screen, height followed",
     corner({1, 1}, {-10, -20}, {100, 50}),
     {1920, 720},
     1,
     kMatch,
     {{1810, 20}, {100, 50}}},
    {"top-right corner on a wide screen, width followed",
     corner({1, 1}, {-10, -20}, {100, 50}),
     {2560, 720},
     0,
     kMatch,
     {{2340, 40}, {200, 100}}},
    {"full stretch", RectLayout::stretch(), {1280, 720}, 0, kMatch, {{0, 0}, {1280, 720}}},
    {"full stretch at 1.5x, blended", RectLayout::stretch(), {1920, 1080}, 0.5f, kMatch, {{0, 0}, {1920, 1080}}},
    {"bottom bar", bottomBar(), {1280, 720}, 0, kMatch, {{20, 630}, {1240, 80}}},
    {"bottom bar stretched on a wide screen", bottomBar(), {1920, 720}, 1, kMatch, {{20, 630}, {1880, 80}}},
};

class TopLevelLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(TopLevelLayout, ScreenRectFollowsAnchorsPivotAndScreenSize) {
  const LayoutCase& c = GetParam();
  core::World w;
  Canvas& canvas = makeCanvas(w, "Canvas");
  canvas.setScreenSize(c.screen);
  canvas.matchWidthOrHeight = c.match;
  canvas.scaleMode = c.mode;
  auto& rt = *makeRect(w, "Box", canvas.gameObject(), c.layout).getComponent<RectTransform>();
  expectRectNear(rt.screenRect(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TopLevelLayout, ::testing::ValuesIn(kLayoutCases));

// A button in the top-left corner of a popup, with the popup (and the button) scaled.
struct NestedCase {
  const char* what;
  float popupScale;
  float buttonScale;
  glm::vec2 screen;
  Rect expected;
};

void PrintTo(const NestedCase& c, std::ostream* os) { *os << c.what; }

// The 400 x 300 popup has its top-left corner at (440, 210), and the button sits 10 units in from
// it: (450, 220). At half size the popup's corner moves to (540, 285) and the inset shrinks to 5,
// which gives (545, 290).
const NestedCase kNestedCases[] = {
    {"unscaled", 1, 1, {1280, 720}, {{450, 220}, {100, 50}}},
    {"popup at half size shrinks towards its centre", 0.5f, 1, {1280, 720}, {{545, 290}, {50, 25}}},
    {"popup at zero collapses the button to a point", 0, 1, {1280, 720}, {{640, 360}, {0, 0}}},
    {"button at double size grows from its own top-left pivot", 1, 2, {1280, 720}, {{450, 220}, {200, 100}}},
    {"unscaled on a double-size screen", 1, 1, {2560, 1440}, {{900, 440}, {200, 100}}},
};

class NestedLayout : public ::testing::TestWithParam<NestedCase> {};

TEST_P(NestedLayout, ParentsScaleAndPlaceTheirChildren) {
  const NestedCase& c = GetParam();
  core::World w;
  Canvas& canvas = makeCanvas(w, "Canvas");
  canvas.setScreenSize(c.screen);
  core::GameObject& popup = makeRect(w, "Popup", canvas.gameObject(), centred({400, 300}));
  popup.transform().setLocalScale(glm::vec3(c.popupScale));
  core::GameObject& button = makeRect(w, "Close", popup, corner({0, 1}, {10, -10}, {100, 50}));
  button.transform().setLocalScale(glm::vec3(c.buttonScale));
  expectRectNear(button.getComponent<RectTransform>()->screenRect(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, NestedLayout, ::testing::ValuesIn(kNestedCases));

TEST(RectTransform, RectIsTheLocalSizeAroundThePivotWhateverTheScale) {
  core::World w;
  Canvas& canvas = makeCanvas(w, "Canvas");
  canvas.setScreenSize({2560, 1440});
  core::GameObject& bar = makeRect(w, "Bar", canvas.gameObject(), bottomBar());
  canvas.gameObject().transform().setLocalScale(glm::vec3(3.0f));  // a canvas's own scale is not used
  bar.transform().setLocalScale(glm::vec3(0.5f));
  // In canvas units relative to the pivot, y up: the 2560 screen is 1280 units wide, so the bar is
  // 1240 wide and starts at -620. Neither its own scale of 0.5 nor the canvas's 3 shows in the
  // result.
  const Rect r = bar.getComponent<RectTransform>()->rect();
  expectRectNear(r, {{-620, 0}, {1240, 80}});
}

TEST(RectTransform, AnObjectWithoutARectangleFillsItsParentAndStillScales) {
  core::World w;
  Canvas& canvas = makeCanvas(w, "Canvas");
  // Created without a RectTransform on purpose. Its scale still applies about the centre, so the
  // box becomes 100 x 50 with its corner at (590, 335).
  core::GameObject& group = w.createObject("Group", &canvas.gameObject());
  group.transform().setLocalScale(glm::vec3(0.5f));
  core::GameObject& box = makeRect(w, "Box", group, centred({200, 100}));
  expectRectNear(box.getComponent<RectTransform>()->screenRect(), {{590, 335}, {100, 50}});
}

TEST(RectTransform, WithoutACanvasTheRectanglesAreEmpty) {
  core::World w;
  core::GameObject& loose = w.createObject("Loose");
  auto& rt = loose.addComponent<RectTransform>(centred({200, 100}));
  EXPECT_EQ(rt.canvas(), nullptr);
  // A rectangle scaled to zero also has no size, so canvas() or frame() is what tells a missing
  // canvas apart.
  EXPECT_EQ(rt.screenRect(), Rect{});
  EXPECT_FALSE(rt.frame().has_value());
}

// A widget placed by offsets becomes one anchored at its own corners: same place, and from then
// on it stretches with its parent.
TEST(RectLayout, AnchorsAtCornersTurnOffsetsIntoFractionsOfTheParent) {
  RectLayout inset;
  inset.anchorMin = {0, 0};
  inset.anchorMax = {1, 1};
  inset.pivot = {0.5f, 0.5f};
  inset.sizeDelta = {-20, -40};  // offsets (10, 20) and (-10, -20)
  EXPECT_EQ(inset.offsetMin(), glm::vec2(10, 20));
  EXPECT_EQ(inset.offsetMax(), glm::vec2(-10, -20));
  // In a 200 x 100 parent the left edge is 10 / 200 = 0.05, the bottom 20 / 100 = 0.2, the right
  // 190 / 200 = 0.95 and the top 80 / 100 = 0.8.
  const RectLayout l = anchorsAtCorners(inset, {200, 100});
  EXPECT_FLOAT_EQ(l.anchorMin.x, 0.05f);
  EXPECT_FLOAT_EQ(l.anchorMin.y, 0.2f);
  EXPECT_FLOAT_EQ(l.anchorMax.x, 0.95f);
  EXPECT_FLOAT_EQ(l.anchorMax.y, 0.8f);
  EXPECT_EQ(l.offsetMin(), glm::vec2(0));
  EXPECT_EQ(l.offsetMax(), glm::vec2(0));

  // A fixed-size widget off-centre: the same rectangle in the parent it was laid out in, and
  // twice as wide in a parent twice as wide.
  const RectLayout button = corner({1, 0}, {-30, 40}, {150, 60});
  const RectLayout stretching = anchorsAtCorners(button, {1280, 720});
  const Frame parent = canvasFrame({1280, 720});
  expectRectNear(canvasRect(childFrame(parent, stretching)), canvasRect(childFrame(parent, button)));
  // The width is now a fraction of the parent, 150 / 1280 of 2560 = 300; the parent's height is
  // unchanged, so 60 stays.
  const Rect wide = canvasRect(childFrame(canvasFrame({2560, 720}), stretching));
  EXPECT_NEAR(wide.size.x, 300.0f, 1e-3f);
  EXPECT_NEAR(wide.size.y, 60.0f, 1e-3f);

  // No parent area to divide by: left as it was.
  const RectLayout same = anchorsAtCorners(button, {0, 720});
  EXPECT_EQ(same.anchorMin, button.anchorMin);
  EXPECT_EQ(same.sizeDelta, button.sizeDelta);
}

}  // namespace
}  // namespace velmora::engine::ui
