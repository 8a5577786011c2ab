#include "engine/ui/focus_navigation.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/window/input.h"
#include "engine/ui/button.h"
#include "ui_scene.h"

namespace velmora::engine::ui {
namespace {
using testing::centred;
using testing::makeCanvas;
using testing::makeImage;
using testing::makeRect;

// A menu at the reference size (1280 x 720, units are pixels, y flipped on screen):
//   a grid of 150 x 80 buttons, Top0..Top3 100 units above the centre and Bottom0..Bottom3
//   100 below, columns 220 apart; a Popup (a FocusScope whose cancel is PopupClose, which
//   closes it) over the middle, drawn after the grid, holding PopupOk and PopupClose side by
//   side on the centre line. Every button records its name when clicked.
struct Menu {
  core::World w;
  platform::Input input;
  FocusNavigator& nav = w.createObject("FocusNavigator").addComponent<FocusNavigator>();
  Canvas& canvas = makeCanvas(w, "Main");
  core::GameObject& grid = makeRect(w, "Grid", canvas.gameObject(), RectLayout::stretch());
  std::vector<Button*> top, bottom;
  core::GameObject& popup = makeImage(w, "Popup", canvas.gameObject(), centred({600, 300}));
  FocusScope& scope = popup.addComponent<FocusScope>();
  Button& popupOk = button("PopupOk", popup, centred({150, 80}, {-100, 0}));
  Button& popupClose = button("PopupClose", popup, centred({150, 80}, {100, 0}));
  std::vector<std::string> clicks;

  Menu() {
    w.provide<platform::Input>(&input);
    for (int col = 0; col < 4; ++col) {
      const float x = -330.0f + 220.0f * static_cast<float>(col);
      top.push_back(&button("Top" + std::to_string(col), grid, centred({150, 80}, {x, 100})));
      bottom.push_back(&button("Bottom" + std::to_string(col), grid, centred({150, 80}, {x, -100})));
    }
    scope.cancel = &popupClose;
    popupClose.addOnClick("ClosePopup", [this] { popup.setActive(false); });
    popup.setActive(false);
  }

  Button& button(const std::string& name, core::GameObject& parent, const RectLayout& layout) {
    Button& b = makeImage(w, name, parent, layout).addComponent<Button>();
    b.addOnClick("Tap", [this, name] { clicks.push_back(name); });
    return b;
  }

  // As the app runs a frame: the frame, then last frame's key edges end.
  void frame() {
    w.runFrame();
    input.beginFrame();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  void tap(const std::string& key) {
    input.tapKey(key);
    frame();
  }
  void padTap(const std::string& name) {
    input.setGamepadButton(name, true);
    frame();
    input.setGamepadButton(name, false);
    frame();
  }
  std::string focus() const {
    const Button* b = nav.focused();
    return b ? b->name() : "none";
  }
};

TEST(FocusNavigation, NothingIsFocusedBeforeAKeyAndTheFirstPressOnlyShowsTheTopLeftButton) {
  for (const char* key : {"right", "down", "return", "space"}) {
    Menu m;
    m.frames(3);
    EXPECT_EQ(m.focus(), "none");
    m.tap(key);
    EXPECT_EQ(m.focus(), "Top0") << key;
    EXPECT_TRUE(m.clicks.empty()) << key;
  }
  Menu pad;
  pad.padTap("a");
  EXPECT_EQ(pad.focus(), "Top0");
  EXPECT_TRUE(pad.clicks.empty());
}

TEST(FocusNavigation, ArrowsAndWasdWalkTheGridAndStopAtItsEdges) {
  struct Step {
    const char* key;
    const char* expected;
  };
  const Step steps[] = {
      {"right", "Top0"},  // shows the highlight only
      {"right", "Top1"}, {"right", "Top2"},   {"right", "Top3"},   {"right", "Top3"},
      {"up", "Top3"},    {"down", "Bottom3"}, {"down", "Bottom3"}, {"left", "Bottom2"},
      {"up", "Top2"},    {"a", "Top1"},       {"s", "Bottom1"},    {"d", "Bottom2"},
      {"w", "Top2"},     {"left", "Top1"},    {"left", "Top0"},    {"left", "Top0"},
  };
  Menu m;
  for (const Step& s : steps) {
    m.tap(s.key);
    EXPECT_EQ(m.focus(), s.expected) << "after " << s.key;
  }
  EXPECT_TRUE(m.clicks.empty());
}

TEST(FocusNavigation, AWideButtonUnderTheRowIsBelowEveryButtonOfIt) {
  for (const char* end : {"left", "right"}) {
    Menu m;
    m.button("Wide", m.grid, centred({800, 80}, {0, -220}));
    m.tap("down");
    m.tap("down");
    for (int i = 0; i < 3; ++i) m.tap(end);
    ASSERT_EQ(m.focus(), std::string(end) == "left" ? "Bottom0" : "Bottom3");
    m.tap("down");
    EXPECT_EQ(m.focus(), "Wide") << "from the " << end << " end of the row";
  }
}

TEST(FocusNavigation, AKeyPressedAndReleasedWithinOneFrameStillSteps) {
  Menu m;
  m.tap("right");
  // The window's event pump can deliver both edges of a quick tap before one frame.
  m.input.setKey("right", true);
  m.input.setKey("right", false);
  m.frame();
  EXPECT_EQ(m.focus(), "Top1");
}

TEST(FocusNavigation, TheDpadStepsLikeTheArrows) {
  Menu m;
  m.padTap("dpdown");
  EXPECT_EQ(m.focus(), "Top0");
  m.padTap("dpright");
  m.padTap("dpdown");
  EXPECT_EQ(m.focus(), "Bottom1");
}

struct SkipCase {
  const char* what;
  std::function<void(Button&)> makeUnpressable;
};

void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.what; }

const SkipCase kSkipCases[] = {
    {"hidden", [](Button& b) { b.gameObject().setActive(false); }},
    {"not interactable", [](Button& b) { b.interactable = false; }},
    {"button switched off", [](Button& b) { b.setEnabled(false); }},
    {"scaled to nothing", [](Button& b) { b.transform().setLocalScale(glm::vec3(0.0f)); }},
    {"slid off the screen",
     [](Button& b) {
       b.gameObject().getComponent<RectTransform>()->anchoredPosition = {0, 2000};
     }},
};

class UnpressableButton : public ::testing::TestWithParam<SkipCase> {};

TEST_P(UnpressableButton, IsPassedOverByAMove) {
  Menu m;
  GetParam().makeUnpressable(*m.top[1]);
  m.tap("right");
  m.tap("right");
  EXPECT_EQ(m.focus(), "Top2");
}

TEST_P(UnpressableButton, HandsItsFocusToTheFirstButton) {
  Menu m;
  m.tap("right");
  m.tap("right");
  ASSERT_EQ(m.focus(), "Top1");
  GetParam().makeUnpressable(*m.top[1]);
  m.frame();
  EXPECT_EQ(m.focus(), "Top0");
  // Enter clicks the button the focus went to.
  m.tap("return");
  EXPECT_EQ(m.clicks, std::vector<std::string>{"Top0"});
}

INSTANTIATE_TEST_SUITE_P(Cases, UnpressableButton, ::testing::ValuesIn(kSkipCases));

TEST(FocusNavigation, EnterSpaceAndPadAClickTheFocusedButtonOnce) {
  Menu m;
  m.tap("right");
  m.tap("right");
  m.tap("return");
  m.tap("space");
  m.padTap("a");
  EXPECT_EQ(m.clicks, (std::vector<std::string>{"Top1", "Top1", "Top1"}));
}

TEST(FocusNavigation, APopupScopeTakesTheFocusKeepsItInsideAndGivesItBackWhenClosed) {
  Menu m;
  m.tap("right");
  m.tap("right");
  m.tap("right");
  ASSERT_EQ(m.focus(), "Top2");
  // Opening grows from nothing: while it has no size there is nothing to stand on.
  m.popup.setActive(true);
  m.popup.transform().setLocalScale(glm::vec3(0.0f));
  m.frame();
  EXPECT_EQ(m.focus(), "none");
  m.popup.transform().setLocalScale(glm::vec3(1.0f));
  m.frame();
  EXPECT_EQ(m.focus(), "PopupOk");
  // Top3 lies to the right of PopupClose on screen, but outside the popup.
  m.tap("right");
  EXPECT_EQ(m.focus(), "PopupClose");
  m.tap("right");
  m.tap("up");
  m.tap("down");
  EXPECT_EQ(m.focus(), "PopupClose");
  m.tap("left");
  m.tap("return");
  EXPECT_EQ(m.clicks, std::vector<std::string>{"PopupOk"});
  m.tap("escape");
  EXPECT_EQ(m.clicks, (std::vector<std::string>{"PopupOk", "PopupClose"}));
  EXPECT_FALSE(m.popup.activeSelf());
  EXPECT_EQ(m.focus(), "Top0");
}

TEST(FocusNavigation, TheScopeDrawnLastIsInFrontWhateverOrderTheyWereMadeIn) {
  for (const int hudSortOrder : {-1, 1}) {
    Menu m;
    Canvas& hud = makeCanvas(m.w, "Hud", hudSortOrder);
    hud.gameObject().addComponent<FocusScope>();
    m.button("HudButton", hud.gameObject(), centred({150, 80}, {0, 300}));
    m.popup.setActive(true);
    m.tap("down");
    EXPECT_EQ(m.focus(), hudSortOrder > 0 ? "HudButton" : "PopupOk") << hudSortOrder;
    m.tap("down");
    m.tap("right");
    EXPECT_EQ(m.focus(), hudSortOrder > 0 ? "HudButton" : "PopupClose") << hudSortOrder;
  }
}

struct CancelCase {
  const char* what;
  std::function<void(Menu&)> setUp;
  const char* clicked;  // nullptr: nothing
};

void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.what; }

const CancelCase kCancelCases[] = {
    {"no scope", [](Menu&) {}, nullptr},
    {"popup with a cancel in front", [](Menu& m) { m.popup.setActive(true); }, "PopupClose"},
    {"popup without a cancel in front of a scope with one",
     [](Menu& m) {
       m.grid.addComponent<FocusScope>().cancel = m.top[0];
       m.scope.cancel = nullptr;
       m.popup.setActive(true);
     },
     nullptr},
    {"only the grid's scope, with a cancel", [](Menu& m) { m.grid.addComponent<FocusScope>().cancel = m.top[0]; },
     "Top0"},
};

class CancelKey : public ::testing::TestWithParam<CancelCase> {};

TEST_P(CancelKey, ClicksTheFrontScopesCancelAndConsumesTheKeyOnlyThen) {
  const CancelCase& c = GetParam();
  for (const char* key : {"escape", "back", "pad b"}) {
    Menu m;
    c.setUp(m);
    m.frame();
    bool consumed = false;
    if (std::string(key) == "pad b") {
      m.input.setGamepadButton("b", true);
      m.frame();
      consumed = m.nav.consumedCancelThisFrame();
      m.input.setGamepadButton("b", false);
      m.frame();
    } else {
      m.tap(key);
      consumed = m.nav.consumedCancelThisFrame();
    }
    EXPECT_EQ(m.clicks, c.clicked ? std::vector<std::string>{c.clicked} : std::vector<std::string>{}) << key;
    EXPECT_EQ(consumed, c.clicked != nullptr) << key;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CancelKey, ::testing::ValuesIn(kCancelCases));

// Reads Escape as the game's menu reads the phone's back key: on its release, after the
// navigator (made first) has updated in the same frame.
class BackKeyReader : public core::Component {
  VELMORA_COMPONENT(BackKeyReader)
 public:
  std::vector<bool> consumedAtRelease;

 protected:
  void update() override {
    const auto* input = world().service<platform::Input>();
    if (input->getKeyUp("escape")) consumedAtRelease.push_back(FocusNavigator::in(world())->consumedCancelThisFrame());
  }
};

TEST(FocusNavigation, ACancelPressStaysConsumedUntilItsReleaseFrameAndNoLonger) {
  Menu m;
  BackKeyReader& reader = m.w.createObject("MenuManager").addComponent<BackKeyReader>();
  m.popup.setActive(true);
  m.frame();

  // Tapped: down one frame, released the next.
  m.tap("escape");
  EXPECT_TRUE(m.nav.consumedCancelThisFrame());
  m.frame();
  EXPECT_TRUE(m.nav.consumedCancelThisFrame());
  m.frame();
  EXPECT_FALSE(m.nav.consumedCancelThisFrame());

  // Held for a while, with the popup already closed by the press.
  m.popup.setActive(true);
  m.input.setKey("escape", true);
  m.frames(10);
  EXPECT_TRUE(m.nav.consumedCancelThisFrame());
  m.input.setKey("escape", false);
  m.frame();
  m.frame();
  EXPECT_FALSE(m.nav.consumedCancelThisFrame());

  // Both edges within one frame, as a quick tap can arrive from the window.
  m.popup.setActive(true);
  m.input.setKey("escape", true);
  m.input.setKey("escape", false);
  m.frame();
  m.frame();

  // With no popup the key is the game's.
  m.tap("escape");
  m.frame();

  EXPECT_EQ(reader.consumedAtRelease, (std::vector<bool>{true, true, true, false}));
  EXPECT_EQ(m.clicks, (std::vector<std::string>{"PopupClose", "PopupClose", "PopupClose"}));
}

TEST(FocusNavigation, TheStickStepsOncePerPushPastItsDeadZoneThenRepeatsWhenHeld) {
  Menu m;
  m.tap("right");
  ASSERT_EQ(m.focus(), "Top0");

  // A resting or lightly touched stick moves nothing.
  m.input.setStick({0.4f, 0.1f});
  m.frames(50);
  EXPECT_EQ(m.focus(), "Top0");

  // A thumb wavering around the push threshold is one push.
  for (int i = 0; i < 20; ++i) {
    m.input.setStick({i % 2 ? 0.45f : 0.55f, 0.0f});
    m.frame();
  }
  EXPECT_EQ(m.focus(), "Top1");
  m.input.setStick({0.0f, 0.0f});
  m.frame();

  // Held: one step at once, the next only after the repeat delay, then faster.
  m.input.setStick({0.9f, 0.0f});
  m.frame();
  EXPECT_EQ(m.focus(), "Top2");
  m.frames(20);  // 0.4 s
  EXPECT_EQ(m.focus(), "Top2");
  m.frames(5);  // 0.5 s
  EXPECT_EQ(m.focus(), "Top3");

  // Turned down: a new direction steps at once.
  m.input.setStick({0.2f, -0.8f});
  m.frame();
  EXPECT_EQ(m.focus(), "Bottom3");
}

TEST(FocusNavigation, TheRepeatRunsOnRealTimeWhileTheGameIsPaused) {
  Menu m;
  m.tap("right");
  m.w.setTimeScale(0.0f);
  m.input.setKey("right", true);
  m.frames(25);  // the first step at once, the second after 0.45 s
  EXPECT_EQ(m.focus(), "Top2");
}

TEST(FocusNavigation, APointerPressHidesTheHighlightUntilTheNextKeyWhichOnlyShowsIt) {
  Menu m;
  m.tap("right");
  m.tap("right");
  m.input.pointerDown(0, {10, 10});
  m.frame();
  m.input.pointerUp(0, {10, 10});
  m.frame();
  EXPECT_EQ(m.focus(), "none");
  m.tap("return");
  EXPECT_EQ(m.focus(), "Top1");
  EXPECT_TRUE(m.clicks.empty());
  m.tap("right");
  EXPECT_EQ(m.focus(), "Top2");
}

TEST(FocusNavigation, ASwitchedOffNavigatorIgnoresKeysAndComesBackHidden) {
  Menu m;
  m.tap("right");
  m.nav.setEnabled(false);
  m.tap("right");
  m.tap("return");
  EXPECT_EQ(m.focus(), "none");
  m.nav.setEnabled(true);
  m.tap("right");
  EXPECT_EQ(m.focus(), "Top0");
  EXPECT_TRUE(m.clicks.empty());
}

// Switched on while keys are held (a panel opening under the player's driving keys): those keys,
// and any pressed before they are all let go, do nothing; afterwards keys work as ever.
TEST(FocusNavigation, KeysHeldWhenSwitchedOnDoNothingUntilAllAreLetGo) {
  for (const char* held : {"up", "space", "return"}) {
    SCOPED_TRACE(held);
    Menu m;
    m.nav.setEnabled(false);
    m.input.setKey(held, true);
    m.frames(2);
    m.nav.setEnabled(true);
    m.frames(5);
    m.tap("space");
    m.tap("right");
    EXPECT_EQ(m.focus(), "none");
    m.input.setKey(held, false);
    m.frames(1);
    m.tap("right");
    EXPECT_EQ(m.focus(), "Top0");
    m.tap("return");
    EXPECT_EQ(m.clicks, std::vector<std::string>{"Top0"});
  }
}

// A never-first button (a video) is no default: the first press highlights the first other
// button, or nothing when only never-first ones are there; a move reaches them.
TEST(FocusNavigation, ANeverFirstButtonIsReachedOnlyByAMove) {
  Menu m;
  m.top[0]->neverFirst = true;
  m.tap("space");
  EXPECT_EQ(m.focus(), "Top1");
  m.tap("left");
  EXPECT_EQ(m.focus(), "Top0");

  Menu only;
  only.popup.setActive(true);
  only.popupOk.neverFirst = true;
  only.popupClose.neverFirst = true;
  only.frames(1);
  only.tap("space");
  only.tap("space");
  EXPECT_EQ(only.focus(), "none");
  EXPECT_TRUE(only.clicks.empty());
  only.tap("right");
  EXPECT_EQ(only.focus(), "PopupOk");
}

}  // namespace
}  // namespace velmora::engine::ui
