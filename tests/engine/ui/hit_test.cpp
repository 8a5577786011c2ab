/*
 * Checks which object EventSystem::hitTest reports under a screen point. Each row of a table gives
 * a change to a small menu scene, a point and the name of the object expected there; the
 * parameterised test builds a new Menu, applies the change, then asks. Because each run has its
 * own world, rows can rearrange, resize or disable objects freely. A closing test resizes one
 * canvas and compares object addresses instead of names.
 */
#include <functional>
#include <ostream>

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/modal.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui_scene.h"

namespace velmora::engine::ui {
namespace {
using testing::centred;
using testing::makeCanvas;
using testing::makeImage;
using testing::makeRect;

// A menu screen at the reference size (1280 x 720, so units are pixels, y flipped):
//   Main (sort 0): Back fills the screen; Panel 600 x 400 in the middle holding a caption
//   (Label, a text over its centre) and an OK button 100 units below the centre; Popup
//   300 x 200 in the middle, drawn after the panel.
//   Overlay (sort 0, made later): Toast 400 x 60 at the top centre.
struct Menu {
  // Members are initialised in the order they are declared, so the world comes first and each
  // parent stands above its children. Destruction runs the other way, which takes down events
  // before the world it was given.
  core::World w;
  Canvas& main = makeCanvas(w, "Main");
  core::GameObject& back = makeImage(w, "Back", main.gameObject(), RectLayout::stretch());
  core::GameObject& panel = makeImage(w, "Panel", main.gameObject(), centred({600, 400}));
  core::GameObject& label = makeRect(w, "Label", panel, centred({200, 50}));
  core::GameObject& ok = makeImage(w, "OK", panel, centred({200, 80}, {0, -100}));
  core::GameObject& popup = makeImage(w, "Popup", main.gameObject(), centred({300, 200}));
  Canvas& overlay = makeCanvas(w, "Overlay");
  core::GameObject& toast = makeImage(w, "Toast", overlay.gameObject(), [] {
    RectLayout l;
    l.anchorMin = l.anchorMax = l.pivot = {0.5f, 1.0f};
    l.sizeDelta = {400, 60};
    return l;
  }());
  EventSystem events{w};

  Menu() {
    label.addComponent<Text>("Play");
    ok.addComponent<Button>();
    // Popup starts closed so that kCentre reaches the panel; the rows that need it open switch it
    // on themselves.
    popup.setActive(false);
  }
};

constexpr glm::vec2 kCentre{640, 360};
// Layout offsets count y upwards and screen points downwards, so OK's offset of -100 becomes 360 +
// 100 = 460.
constexpr glm::vec2 kOnOk{640, 460};
constexpr glm::vec2 kOnToast{640, 30};

struct HitCase {
  const char* what;
  // Empty for the untouched scene; the test checks for that first, since calling an empty
  // std::function throws.
  std::function<void(Menu&)> change;
  glm::vec2 at;
  const char* expected;  // nullptr: nothing
};

void PrintTo(const HitCase& c, std::ostream* os) { *os << c.what; }

const HitCase kHitCases[] = {
    {"background where nothing else is", {}, {50, 50}, "Back"},
    {"a text passes the touch to the panel behind", {}, kCentre, "Panel"},
    {"a child is over its parent", {}, kOnOk, "OK"},
    {"inactive parent hides its children", [](Menu& m) { m.panel.setActive(false); }, kOnOk, "Back"},
    {"image with raycastTarget off", [](Menu& m) { m.ok.getComponent<Image>()->raycastTarget = false; }, kOnOk,
     "Panel"},
    {"disabled image", [](Menu& m) { m.ok.getComponent<Image>()->setEnabled(false); }, kOnOk, "Panel"},
    {"a disabled button still blocks by its image", [](Menu& m) { m.ok.getComponent<Button>()->interactable = false; },
     kOnOk, "OK"},
    {"later sibling is on top", [](Menu& m) { m.popup.setActive(true); }, kCentre, "Popup"},
    {"moving the popup below the panel",
     [](Menu& m) {
       m.popup.setActive(true);
       // Main's children are Back 0, Panel 1, Popup 2; giving Popup index 1 pushes Panel to the
       // end, on top.
       m.popup.transform().setSiblingIndex(1);
     },
     kCentre, "Panel"},
    {"popup scaled to zero is not hit",
     [](Menu& m) {
       m.popup.setActive(true);
       m.popup.transform().setLocalScale(glm::vec3(0.0f));
     },
     kCentre, "Panel"},
    {"half-size popup: inside its shrunk rectangle",
     [](Menu& m) {
       m.popup.setActive(true);
       // At half size the 300 wide popup spans x 565 to 715, so 710 hits it and 720 in the next
       // row misses. At full size it would reach 790 and take both.
       m.popup.transform().setLocalScale(glm::vec3(0.5f));
     },
     kCentre + glm::vec2(70, 0), "Popup"},
    {"half-size popup: outside its shrunk rectangle",
     [](Menu& m) {
       m.popup.setActive(true);
       m.popup.transform().setLocalScale(glm::vec3(0.5f));
     },
     kCentre + glm::vec2(80, 0), "Panel"},
    {"a modal popup is over its later siblings",
     [](Menu& m) {
       m.popup.setActive(true);
       m.popup.addComponent<Modal>();
       m.popup.transform().setSiblingIndex(1);
     },
     kCentre, "Popup"},
    {"a modal popup is over every canvas, whatever their order",
     [](Menu& m) {
       m.popup.setActive(true);
       m.popup.addComponent<Modal>();
       // Stretched over the whole screen so that it reaches kOnToast, where Overlay's sort order
       // of 9 would otherwise win.
       m.popup.getComponent<RectTransform>()->setLayout(RectLayout::stretch());
       m.overlay.sortOrder = 9;
     },
     kOnToast, "Popup"},
    {"a widget marked to fly over the popups is over a modal one",
     [](Menu& m) {
       m.popup.setActive(true);
       m.popup.addComponent<Modal>();
       m.popup.getComponent<RectTransform>()->setLayout(RectLayout::stretch());
       m.toast.addComponent<OverModal>();
     },
     kOnToast, "Toast"},
    {"a closed modal popup covers nothing", [](Menu& m) { m.popup.addComponent<Modal>(); }, kOnToast, "Toast"},
    {"equal sort order: the later canvas is on top", {}, kOnToast, "Toast"},
    {"higher sort order wins over creation order", [](Menu& m) { m.main.sortOrder = 5; }, kOnToast, "Back"},
    {"disabled canvas", [](Menu& m) { m.overlay.setEnabled(false); }, kOnToast, "Back"},
    {"off screen", {}, {-5, -5}, nullptr},
    {"right edge belongs to the next pixel", {}, {1280, 100}, nullptr},
};

class HitTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(HitTest, FindsTheTopmostRaycastTarget) {
  const HitCase& c = GetParam();
  Menu m;
  if (c.change) c.change(m);
  core::GameObject* hit = m.events.hitTest(c.at);
  if (!c.expected) {
    EXPECT_EQ(hit, nullptr) << hit->name();
  } else {
    // Stops the test here on a miss, before the name is read through a null pointer.
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name(), c.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, HitTest, ::testing::ValuesIn(kHitCases));

TEST(HitTest, FollowsTheScreenSize) {
  Menu m;
  m.main.setScreenSize({2560, 1440});
  // Main now scales by 2: OK's centre moves to (1280, 920), and the old point (640, 460) lies left
  // of the panel, which starts at x 680, so Back gets it.
  EXPECT_EQ(m.events.hitTest(kOnOk * 2.0f), &m.ok);
  EXPECT_EQ(m.events.hitTest(kOnOk), &m.back);
}

}  // namespace
}  // namespace velmora::engine::ui
