/*
 * Checks the widgets without touch routing: button clicks and refusals, image fill, animation
 * states and their parameters, tweens, row layout and caption colours. Tests call a widget
 * directly and read back its values, the captured log, or a list that its callbacks append to.
 * Tween tests advance time with runSeconds, which runs whole frames, so nothing moves between
 * those calls. The log capture and the console switch are shared by the whole program: a test that
 * reads the log clears it first, and one that silences the console turns it back on.
 */
#include <cmath>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/animation_states.h"
#include "engine/ui/button.h"
#include "engine/ui/row_layout.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "ui_scene.h"

namespace velmora::engine::ui {
namespace {
using testing::centred;
using testing::makeCanvas;
using testing::makeImage;
using testing::makeRect;
using testing::runSeconds;

bool logged(const std::string& line) {
  const auto& lines = core::capturedLogLines();
  // Compares whole lines, so an expected text must match the logged one to the last character.
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A reward panel with a Skip button on it.
struct RewardPanel {
  core::World w;
  Canvas& canvas = makeCanvas(w, "Canvas");
  core::GameObject& panel = makeImage(w, "RewardPanel", canvas.gameObject(), centred({600, 400}));
  core::GameObject& skip = makeImage(w, "SkipButton", panel, centred({200, 80}));
  Button& button = skip.addComponent<Button>();
  std::vector<std::string> ran;
};

struct PressCase {
  const char* what;
  // Each refused row has just one of these false, so the logged reason is unambiguous; which
  // reason wins when several apply is not tested.
  bool panelActive, buttonEnabled, interactable;
  const char* refusal;  // the log line, or nullptr when the click runs
};

void PrintTo(const PressCase& c, std::ostream* os) { *os << c.what; }

const PressCase kPressCases[] = {
    {"pressable", true, true, true, nullptr},
    {"not interactable", true, true, false, "button SkipButton ignored: not interactable"},
    {"panel closed", false, true, true, "button SkipButton ignored: inactive"},
    {"button component disabled", true, false, true, "button SkipButton ignored: disabled"},
};

class ButtonPress : public ::testing::TestWithParam<PressCase> {};

TEST_P(ButtonPress, RunsOnlyWhenAPersonCouldPressIt) {
  const PressCase& c = GetParam();
  RewardPanel r;
  r.button.addOnClick("SkipBtn", [&] { r.ran.push_back("SkipBtn"); });
  // Closes the parent, not the button's own object: the button has to refuse because something
  // above it is inactive.
  r.panel.setActive(c.panelActive);
  r.button.setEnabled(c.buttonEnabled);
  r.button.interactable = c.interactable;
  // Cleared after the set-up and right before the press, so a line left by an earlier case cannot
  // satisfy the check below.
  core::clearLogCapture();
  EXPECT_EQ(r.button.pressable(), c.refusal == nullptr);
  EXPECT_EQ(r.button.click(), c.refusal == nullptr);
  EXPECT_EQ(r.ran.size(), c.refusal ? 0u : 1u);
  if (c.refusal) {
    EXPECT_TRUE(logged(c.refusal)) << c.refusal;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ButtonPress, ::testing::ValuesIn(kPressCases));

TEST(Button, OperationsAreRecordedWithTheirArgumentsInHandlerOrder) {
  RewardPanel r;
  r.button.addOnClick("ChangeCar", "3", [] {});
  r.button.addOnClick("SkipBtn", [] {});
  // Name and argument are joined with nothing in between: "ChangeCar" and "3" give "ChangeCar3".
  EXPECT_EQ(r.button.operations(), (std::vector<std::string>{"ChangeCar3", "SkipBtn"}));
  r.button.removeAllOnClick();
  EXPECT_TRUE(r.button.operations().empty());
}

TEST(Button, EveryHandlerOfAClickRunsEvenAfterOneClosesThePanel) {
  RewardPanel r;
  r.button.addOnClick("HidePanel", [&] {
    r.ran.push_back("HidePanel");
    // Makes the button unpressable halfway through its own click. GiveReward must still run, so
    // whether the button can be pressed is decided once per click, not before each handler.
    r.panel.setActive(false);
    // Rewiring during the click takes effect for the next one.
    r.button.addOnClick("Late", [&] { r.ran.push_back("Late"); });
  });
  r.button.addOnClick("GiveReward", [&] { r.ran.push_back("GiveReward"); });
  EXPECT_TRUE(r.button.click());
  EXPECT_EQ(r.ran, (std::vector<std::string>{"HidePanel", "GiveReward"}));
  // The panel is closed by now, so this click is refused and Late does not run here either;
  // removeAllOnClick below then drops it along with the others.
  EXPECT_FALSE(r.button.click());
  r.panel.setActive(true);
  r.ran.clear();
  r.button.removeAllOnClick();
  r.button.addOnClick("Again", [&] { r.ran.push_back("Again"); });
  EXPECT_TRUE(r.button.click());
  EXPECT_EQ(r.ran, (std::vector<std::string>{"Again"}));
}

TEST(Button, AHandlerMayRemoveTheButtonOrFailWithoutStoppingTheOthers) {
  RewardPanel r;
  r.button.addOnClick("Broken", [] { throw std::runtime_error("no reward left"); });
  // Destroys the panel and with it the button whose click is still running, so the remaining
  // handlers have to run without help from the button. Afterwards r.panel, r.skip and r.button
  // refer to dead objects; the checks use only r.w, r.ran and the log.
  r.button.addOnClick("ClosePanel", [&] { r.w.destroyImmediate(r.panel); });
  r.button.addOnClick("Count", [&] { r.ran.push_back("Count"); });
  core::setConsoleLogging(false);
  core::clearLogCapture();
  // The click counts as run although one handler threw: the exception is caught and logged, and
  // does not reach the caller.
  EXPECT_TRUE(r.button.click());
  core::setConsoleLogging(true);
  EXPECT_EQ(r.ran, (std::vector<std::string>{"Count"}));
  EXPECT_TRUE(logged("button SkipButton Broken failed: no reward left"));
  EXPECT_EQ(r.w.findObject("SkipButton"), nullptr);
}

TEST(Widgets, TextsLetTouchesThroughAndImagesStopThem) {
  // These defaults let a caption lie over a button without taking its presses, while a plain
  // picture blocks what is behind it.
  EXPECT_FALSE(Text().raycastTarget);
  EXPECT_TRUE(Image().raycastTarget);
}

struct FillCase {
  float set, expected;
};

void PrintTo(const FillCase& c, std::ostream* os) { *os << "set " << c.set; }

class FillAmount : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillAmount, IsKeptBetweenEmptyAndFull) {
  Image image;
  image.setFillAmount(GetParam().set);
  EXPECT_FLOAT_EQ(image.fillAmount(), GetParam().expected);
}

// Values outside 0 to 1 go to the nearer end. NaN needs care of its own: comparisons with it are
// false, so std::clamp would hand it back unchanged instead of giving 0.
INSTANTIATE_TEST_SUITE_P(Cases, FillAmount,
                         ::testing::Values(FillCase{-0.5f, 0.0f}, FillCase{0.3f, 0.3f}, FillCase{2.0f, 1.0f},
                                           FillCase{std::nanf(""), 0.0f}));

TEST(AnimationStates, TheDefaultStatePlaysEachTimeThePopupOpens) {
  core::World w;
  core::GameObject& popup = w.createObject("Popup");
  std::vector<std::string> entered;
  {
    // Holds back the component's start until the block ends, when its states exist, so Open is
    // entered then. Without a scope, as in the next test, a state added after the component is not
    // entered by itself.
    core::World::BuildScope build(w);
    auto& states = popup.addComponent<AnimationStates>();
    states.addState("Open", [&] { entered.push_back("Open"); });
    states.addState("Close", [&] { entered.push_back("Close"); });
    states.addState("Idle");
  }
  auto& states = *popup.getComponent<AnimationStates>();
  EXPECT_EQ(states.currentState(), "Open");
  EXPECT_TRUE(states.play("Close"));
  EXPECT_TRUE(states.play("Idle"));
  popup.setActive(false);
  popup.setActive(true);
  // The first Open comes from the end of the build scope and the second from reopening, although
  // Idle was the last state played. Idle has no callback and so leaves no entry.
  EXPECT_EQ(entered, (std::vector<std::string>{"Open", "Close", "Open"}));

  // Only sets what the next activation enters, so the popup has to be closed and opened again for
  // it to show.
  states.defaultState = "Idle";
  popup.setActive(false);
  popup.setActive(true);
  EXPECT_EQ(states.currentState(), "Idle");
}

TEST(AnimationStates, RefusesUnknownStatesAndInactiveObjects) {
  core::World w;
  core::GameObject& popup = w.createObject("Popup");
  auto& states = popup.addComponent<AnimationStates>();
  int opened = 0;
  states.addState("Open", [&] { ++opened; });
  core::setConsoleLogging(false);
  // Misspelt on purpose, to name a state that was not added.
  EXPECT_FALSE(states.play("Opne"));
  popup.setActive(false);
  EXPECT_FALSE(states.play("Open"));
  core::setConsoleLogging(true);
  EXPECT_EQ(opened, 0);
  // Still empty: a refused play changes nothing, and no state was entered when the component was
  // added.
  EXPECT_EQ(states.currentState(), "");
}

// Each UI tween goes from 0 to 1 (or its vector equivalent) over one second.
struct TweenCase {
  const char* what;
  core::Clock clock;
  float timeScale;
  float progressAtHalfSecond;  // of real time
  bool doneAfterTwoSeconds;
};

void PrintTo(const TweenCase& c, std::ostream* os) { *os << c.what; }

const TweenCase kTweenCases[] = {
    {"game time, normal speed", core::Clock::Game, 1.0f, 0.5f, true},
    {"game time, slow motion", core::Clock::Game, 0.25f, 0.125f, false},
    {"game time, paused", core::Clock::Game, 0.0f, 0.0f, false},
    {"real time, paused", core::Clock::Real, 0.0f, 0.5f, true},
};

// The order must match kNames below, which is indexed by the enumerator's value.
enum class Target { AnchoredPosition, SizeDelta, FillAmount, Alpha };

void PrintTo(Target t, std::ostream* os) {
  constexpr const char* kNames[] = {"anchoredPosition", "sizeDelta", "fillAmount", "alpha"};
  *os << kNames[static_cast<int>(t)];
}

class UiTweens : public ::testing::TestWithParam<std::tuple<TweenCase, Target>> {};

TEST_P(UiTweens, FollowTheirClock) {
  const auto& [c, target] = GetParam();
  core::World w;
  Canvas& canvas = makeCanvas(w, "Canvas");
  // Size and offset both start at zero, and the two lines after the lookups zero the fill and
  // alpha too, so progress can be read as value over target.
  core::GameObject& bar = makeImage(w, "Bar", canvas.gameObject(), centred({0, 0}));
  auto& rt = *bar.getComponent<RectTransform>();
  auto& image = *bar.getComponent<Image>();
  image.setFillAmount(0.0f);
  image.color.a = 0.0f;
  int completed = 0;
  core::TweenOptions options{c.clock, core::Ease::Linear, 0.0f, [&] { ++completed; }};
  std::function<float()> progress;
  switch (target) {
    case Target::AnchoredPosition:
      tweenAnchoredPosition(rt, {100, -50}, 1.0f, options);
      // Reads one axis only; the y target of -50 is not checked.
      progress = [&] { return rt.anchoredPosition.x / 100.0f; };
      break;
    case Target::SizeDelta:
      tweenSizeDelta(rt, {0, 300}, 1.0f, options);
      progress = [&] { return rt.sizeDelta.y / 300.0f; };
      break;
    case Target::FillAmount:
      tweenFillAmount(image, 1.0f, 1.0f, options);
      progress = [&] { return image.fillAmount(); };
      break;
    case Target::Alpha:
      tweenAlpha(image, 1.0f, 1.0f, options);
      progress = [&] { return image.alpha(); };
      break;
  }
  // Set after the tween was started but before the first frame, so the scale has to be picked up
  // as time runs.
  w.setTimeScale(c.timeScale);
  runSeconds(w, 0.5);
  EXPECT_NEAR(progress(), c.progressAtHalfSecond, 1e-4f);
  runSeconds(w, 1.5);
  // The run goes a second past the end in the unscaled rows, so this also shows that the callback
  // fires once and not on later frames.
  EXPECT_EQ(completed, c.doneAfterTwoSeconds ? 1 : 0);
  if (c.doneAfterTwoSeconds) {
    EXPECT_FLOAT_EQ(progress(), 1.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, UiTweens,
                         ::testing::Combine(::testing::ValuesIn(kTweenCases),
                                            ::testing::Values(Target::AnchoredPosition, Target::SizeDelta,
                                                              Target::FillAmount, Target::Alpha)));

TEST(UiTweens, StartFromTheValueWhenTheyBeginAndOutliveNoComponent) {
  core::World w;
  Canvas& canvas = makeCanvas(w, "Canvas");
  core::GameObject& bar = makeImage(w, "Bar", canvas.gameObject(), centred({0, 0}));
  auto& image = *bar.getComponent<Image>();
  image.setFillAmount(0.0f);
  bool done = false;
  tweenFillAmount(image, 1.0f, 0.5f, {core::Clock::Game, core::Ease::Linear, 0.0f, [&] { done = true; }});
  // Chained after the first with a delay, it takes over from wherever the first left off.
  tweenFillAmount(image, 0.0f, 0.5f, {core::Clock::Game, core::Ease::Linear, 0.5f, {}});
  runSeconds(w, 0.5);
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(image.fillAmount(), 1.0f);
  runSeconds(w, 0.3);
  // 0.3 s into a 0.5 s tween from 1 to 0 leaves 1 - 0.6 = 0.4. Had it taken its start value when
  // created, at fill 0, it would read 0 here.
  EXPECT_NEAR(image.fillAmount(), 0.4f, 1e-3f);

  tweenAlpha(image, 0.0f, 1.0f);
  // Removes the component and not the object. Two tweens are unfinished at this point, the alpha
  // one and the last 0.2 s of the second fill, and the reference image must not be used any more.
  w.destroy(image);
  runSeconds(w, 1.0);  // the image is gone; the tweens must not touch it
  EXPECT_EQ(bar.getComponent<Image>(), nullptr);
}

}  // namespace
}  // namespace velmora::engine::ui

namespace velmora::engine::ui {
namespace {

TEST(AnimationParameters, SettingABoolPlaysItsTransitionOnce) {
  core::World world;
  core::GameObject& panel = world.createObject("BigBonus");
  auto& states = panel.addComponent<AnimationStates>();
  std::vector<std::string> entered;
  states.addState("Idle", [&] { entered.push_back("Idle"); });
  states.addState("Bounce", [&] { entered.push_back("Bounce"); });
  // A transition belongs to a parameter and a value, so true and false can each lead to their own
  // state.
  states.addTransition("BigBonusAnimation", true, "Bounce");
  states.addTransition("BigBonusAnimation", false, "Idle");
  // Drops anything recorded during set-up, leaving only what setBool causes.
  entered.clear();
  states.setBool("BigBonusAnimation", true);
  states.setBool("BigBonusAnimation", true);  // no change: no replay
  EXPECT_TRUE(states.getBool("BigBonusAnimation"));
  // A parameter that was not set reads as false and needs no declaration.
  EXPECT_FALSE(states.getBool("SlideDown"));
  states.setBool("BigBonusAnimation", false);
  EXPECT_EQ(entered, (std::vector<std::string>{"Bounce", "Idle"}));
  EXPECT_EQ(states.currentState(), "Idle");
}

}  // namespace
}  // namespace velmora::engine::ui

namespace velmora::engine::ui {
namespace {

// A caption keeps its colour where it reads and switches ink where its face is about as bright:
// the chosen control scheme is white-tinted, so its white caption turns dark.
// A row of buttons against the screen's right edge, of different widths as captions make them:
// hiding one closes the row up against the edge, showing it again opens its place.
TEST(RowLayout, AHiddenChildLeavesNoHole) {
  core::World w;
  Canvas& canvas = makeCanvas(w, "Canvas");
  core::GameObject& row = makeRect(w, "Row", canvas.gameObject(), RectLayout::stretch());
  RowLayout layout;
  layout.edgeX = -20.0f;
  layout.spacing = 10.0f;
  layout.alignRight = true;
  std::vector<RectTransform*> rects;
  for (const auto& [name, width] :
       {std::pair{"Missions", 150.0f}, {"Days", 90.0f}, {"Sky", 80.0f}, {"Settings", 150.0f}}) {
    RectLayout l;
    // Anchor and pivot both lie on the parent's top-right corner, so an item's x offset is the
    // distance from the screen's right edge to its own.
    l.anchorMin = l.anchorMax = l.pivot = {1.0f, 1.0f};
    l.sizeDelta = {width, 56.0f};
    l.anchoredPosition = {0.0f, -16.0f};
    core::GameObject& o = makeImage(w, name, row, l);
    layout.items.emplace_back(&o);
    rects.push_back(o.getComponent<RectTransform>());
  }
  // Left and right edges on the screen (pixels), in the row's order, of the shown ones.
  auto edges = [&] {
    // Hiding or showing an item does not move the others by itself here; each reading lays the row
    // out again first.
    layout.arrange();
    std::vector<std::pair<float, float>> out;
    for (const RectTransform* r : rects)
      if (r->gameObject().activeSelf()) out.emplace_back(r->screenRect().min().x, r->screenRect().max().x);
    return out;
  };
  const float right = canvas.screenSize().x - 20.0f;
  using Edges = std::vector<std::pair<float, float>>;
  // Worked from the right edge: Settings takes 150, then a gap of 10, Sky 80 from 160 to 240, Days
  // 90 from 250 to 340, Missions 150 from 350 to 500.
  EXPECT_EQ(
      edges(),
      (Edges{
          {right - 500, right - 350}, {right - 340, right - 250}, {right - 240, right - 160}, {right - 150, right}}));
  // Days gives up its width and one gap, so Missions moves right by 90 + 10 = 100 and the rest
  // stay.
  rects[1]->gameObject().setActive(false);
  EXPECT_EQ(edges(), (Edges{{right - 400, right - 250}, {right - 240, right - 160}, {right - 150, right}}));
  rects[3]->gameObject().setActive(false);
  EXPECT_EQ(edges(), (Edges{{right - 240, right - 90}, {right - 80, right}}))
      << "the last one gone, the row keeps to the edge";
  rects[1]->gameObject().setActive(true);
  rects[3]->gameObject().setActive(true);
  layout.alignRight = false;
  // edgeX still counts from the right, where the items are anchored: 20 - 1280 = -1260 puts the
  // left edge at pixel 20, and Missions ends at 20 + 150 = 170.
  layout.edgeX = 20.0f - canvas.screenSize().x;
  EXPECT_EQ(edges().front(), (std::pair{20.0f, 170.0f})) << "left-aligned, it starts at the edge";
}

TEST(CaptionColour, SwitchesInkOnlyWhereTheFaceIsAsBright) {
  const glm::vec4 white{1.0f}, blue{0.16f, 0.47f, 0.86f, 1.0f}, dark{0.08f, 0.10f, 0.16f, 1.0f};
  const struct {
    const char* what;
    glm::vec4 text, face;
    bool keeps;
  } cases[] = {{"white on the chosen white", white, white, false},
               {"white on a button blue", white, blue, true},
               {"white on a faded white choice", white, {1.0f, 1.0f, 1.0f, 0.3f}, true},
               {"dark on dark", dark, dark, false},
               {"dark on white", dark, white, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const glm::vec4 ink = readableTextColour(c.text, c.face);
    EXPECT_EQ(ink == c.text, c.keeps);
    // Ink and face must differ by at least 0.4 in luminance. A face with alpha below 0.5 gets 1
    // added and so passes whatever the ink, since what shows through it is not known here; that
    // lets white stay on the faded choice.
    EXPECT_GE(std::abs(luminance(ink) - luminance(c.face)) + (c.face.a < 0.5f ? 1.0f : 0.0f), 0.4f);
    // Switching ink changes the colour only; a half-transparent caption would stay as transparent
    // as it was.
    EXPECT_EQ(ink.a, c.text.a);
  }
}

}  // namespace
}  // namespace velmora::engine::ui
