/*
 * Follows pointers from press to release through EventSystem and checks who hears them and which
 * buttons click. Tests feed pointerDown, pointerMove and pointerUp to a DrivingScreen, then read
 * the lines its Recorder components wrote and the names its button handlers pushed into clicks. A
 * press is routed by hit test to the nearest handler at or above the object found, and that
 * handler keeps the pointer until it is released, wherever it moves. Further tests cover several
 * pointers at once, forced releases, and handlers that are disabled or destroyed while held.
 */
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "ui_scene.h"

namespace velmora::engine::ui {
namespace {
using testing::centred;
using testing::makeCanvas;
using testing::makeImage;
using testing::makeRect;

// Writes down every event it hears, as "down 0 (x,y) d(dx,dy) p(px,py)".
class Recorder : public PointerHandler {
  VELMORA_COMPONENT(Recorder)
 public:
  std::vector<std::string> events;
  void onPointerDown(const PointerEvent& e) override { add("down", e); }
  void onDrag(const PointerEvent& e) override { add("drag", e); }
  void onPointerUp(const PointerEvent& e) override { add("up", e); }

 private:
  void add(const char* what, const PointerEvent& e) {
    // The cast to int drops fractions, so test points should be whole pixels for the recorded text
    // to be exact.
    auto v = [](glm::vec2 p) { return "(" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + ")"; };
    events.push_back(std::string(what) + " " + std::to_string(e.pointerId) + " " + v(e.position) + " d" + v(e.delta) +
                     " p" + v(e.pressPosition));
  }
};

// A driving screen at the reference size: the steering wheel on the left (its handler on the
// wheel, the touchable picture a child), the gas pedal on the right, and a pause menu's two
// buttons in the middle.
struct DrivingScreen {
  core::World w;
  Canvas& canvas = makeCanvas(w, "Canvas");
  core::GameObject& back = makeImage(w, "Back", canvas.gameObject(), RectLayout::stretch());
  core::GameObject& wheel = makeRect(w, "Wheel", canvas.gameObject(), centred({200, 200}, {-440, -160}));
  // Wheel itself has no image, so this child filling it is what the hit test finds; the Recorder
  // added to Wheel then hears the events only if routing climbs to the parent.
  core::GameObject& wheelPicture = makeImage(w, "WheelPicture", wheel, RectLayout::stretch());
  core::GameObject& gas = makeImage(w, "Gas", canvas.gameObject(), centred({120, 200}, {480, -160}));
  core::GameObject& menu = makeRect(w, "PauseMenu", canvas.gameObject(), centred({400, 300}));
  core::GameObject& resume = makeImage(w, "Resume", menu, centred({300, 80}, {0, 60}));
  core::GameObject& quit = makeImage(w, "Quit", menu, centred({300, 80}, {0, -60}));
  Recorder& wheelEvents = wheel.addComponent<Recorder>();
  Recorder& gasEvents = gas.addComponent<Recorder>();
  Button& resumeButton = resume.addComponent<Button>();
  Button& quitButton = quit.addComponent<Button>();
  std::vector<std::string> clicks;
  EventSystem events{w};

  DrivingScreen() {
    // The handlers capture this, so a DrivingScreen must stay where it was constructed; the tests
    // use it only as a local variable.
    resumeButton.addOnClick("ResumeGame", [this] { clicks.push_back("Resume"); });
    quitButton.addOnClick("LoadScene", "Menu", [this] { clicks.push_back("Quit"); });
  }
};

// Screen points (pixels, y down) on each object.
constexpr glm::vec2 kWheel{200, 520};
constexpr glm::vec2 kGas{1120, 520};
constexpr glm::vec2 kResume{640, 300};
constexpr glm::vec2 kQuit{640, 420};
// Above the pause menu, yet still on Back: the hit test finds an object here, but the scene gives
// it no handler.
constexpr glm::vec2 kEmpty{640, 100};

TEST(PointerRouting, DownDragUpReachTheNearestHandlerAbove) {
  DrivingScreen s;
  ASSERT_EQ(s.events.hitTest(kWheel), &s.wheelPicture);
  s.events.pointerDown(0, kWheel);
  s.events.pointerMove(0, kWheel + glm::vec2(30, 0));
  // Delta counts from the pointer's previous event, not from the press: (250, 510) - (230, 520) =
  // (20, -10). The up at the same point therefore has a zero delta, while the press position stays
  // the same throughout.
  s.events.pointerMove(0, kWheel + glm::vec2(50, -10));
  s.events.pointerUp(0, kWheel + glm::vec2(50, -10));
  EXPECT_EQ(s.wheelEvents.events, (std::vector<std::string>{
                                      "down 0 (200,520) d(0,0) p(200,520)",
                                      "drag 0 (230,520) d(30,0) p(200,520)",
                                      "drag 0 (250,510) d(20,-10) p(200,520)",
                                      "up 0 (250,510) d(0,0) p(200,520)",
                                  }));
  EXPECT_TRUE(s.gasEvents.events.empty());
  EXPECT_FALSE(s.events.isHeld(0));
}

TEST(PointerRouting, DragAndUpStayWithThePressedObjectOffItAndOverAnother) {
  DrivingScreen s;
  s.events.pointerDown(0, kWheel);
  s.events.pointerMove(0, kGas);
  s.events.pointerUp(0, kEmpty);
  // Fatal, because the lines below index into the list.
  ASSERT_EQ(s.wheelEvents.events.size(), 3u);
  EXPECT_EQ(s.wheelEvents.events[1], "drag 0 (1120,520) d(920,0) p(200,520)");
  // The up carries the movement since the last drag: (640 - 1120, 100 - 520) = (-480, -420).
  EXPECT_EQ(s.wheelEvents.events[2], "up 0 (640,100) d(-480,-420) p(200,520)");
  EXPECT_TRUE(s.gasEvents.events.empty());
}

TEST(PointerRouting, FingersAreFollowedEachOnItsOwn) {
  DrivingScreen s;
  s.events.pointerDown(3, kWheel);
  s.events.pointerDown(7, kGas);
  s.events.pointerMove(3, kWheel + glm::vec2(10, 0));
  s.events.pointerMove(7, kGas + glm::vec2(0, 5));
  s.events.pointerUp(7, kGas + glm::vec2(0, 5));
  EXPECT_TRUE(s.events.isHeld(3));
  EXPECT_EQ(s.events.heldCount(), 1);
  // Each pointer has its own last position: 225 - 210 = 15, untouched by what pointer 7 did in
  // between.
  s.events.pointerMove(3, kWheel + glm::vec2(25, 0));
  EXPECT_EQ(s.wheelEvents.events, (std::vector<std::string>{
                                      "down 3 (200,520) d(0,0) p(200,520)",
                                      "drag 3 (210,520) d(10,0) p(200,520)",
                                      "drag 3 (225,520) d(15,0) p(200,520)",
                                  }));
  EXPECT_EQ(s.gasEvents.events, (std::vector<std::string>{
                                    "down 7 (1120,520) d(0,0) p(1120,520)",
                                    "drag 7 (1120,525) d(0,5) p(1120,520)",
                                    "up 7 (1120,525) d(0,0) p(1120,520)",
                                }));
}

TEST(PointerRouting, MovesAndUpsOfAPointerThatIsNotHeldAreIgnored) {
  DrivingScreen s;
  s.events.pointerMove(0, kWheel);
  s.events.pointerUp(0, kWheel);
  // An up over a button without a press before it must not count as a click.
  s.events.pointerUp(0, kResume);
  EXPECT_TRUE(s.wheelEvents.events.empty());
  EXPECT_TRUE(s.clicks.empty());
}

TEST(PointerRouting, ASecondDownOfAHeldPointerReleasesItFirstWithoutAClick) {
  DrivingScreen s;
  s.events.pointerDown(0, kResume);
  s.events.pointerDown(0, kWheel);
  // Each new down first ends the old hold. Resume is let go without a click by the second down;
  // this third one sends the wheel an up at the new point, with a delta of 1120 - 200 = 920. One
  // hold remains, now on the gas pedal.
  s.events.pointerDown(0, kGas);
  EXPECT_EQ(s.wheelEvents.events.back(), "up 0 (1120,520) d(920,0) p(200,520)");
  EXPECT_EQ(s.events.heldCount(), 1);
  EXPECT_TRUE(s.clicks.empty());
}

TEST(PointerRouting, ReleaseAllLetsGoOfEveryFingerWithoutClicks) {
  DrivingScreen s;
  s.events.pointerDown(0, kWheel);
  s.events.pointerDown(1, kResume);
  // No position is passed, so the wheel's up repeats the last known point with a zero delta.
  s.events.releaseAll();
  EXPECT_EQ(s.events.heldCount(), 0);
  EXPECT_EQ(s.wheelEvents.events.back(), "up 0 (200,520) d(0,0) p(200,520)");
  EXPECT_TRUE(s.clicks.empty());
}

struct ClickCase {
  const char* what;
  std::vector<glm::vec2> path;  // down at the first point, moves, up at the last
  // Applies to Resume alone; Quit stays interactable, which the last row relies on.
  bool resumeInteractable;
  std::vector<std::string> clicks;
};

void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.what; }

// Only the two ends of a path decide: the row that slides over Quit and comes back still clicks
// Resume, and Quit, merely passed over, does not click.
const ClickCase kClickCases[] = {
    {"down and up on the button", {kResume, kResume}, true, {"Resume"}},
    {"slid off and back on before the up", {kResume, kQuit, kResume}, true, {"Resume"}},
    {"released over another button", {kResume, kQuit}, true, {}},
    {"released over nothing", {kResume, kEmpty}, true, {}},
    {"pressed outside, released on the button", {kEmpty, kResume}, true, {}},
    {"not interactable", {kResume, kResume}, false, {}},
    {"the other button still works", {kQuit, kQuit}, false, {"Quit"}},
};

class Clicks : public ::testing::TestWithParam<ClickCase> {};

TEST_P(Clicks, AButtonClicksWhenReleasedOverTheOnePressed) {
  const ClickCase& c = GetParam();
  DrivingScreen s;
  s.resumeButton.interactable = c.resumeInteractable;
  core::setConsoleLogging(false);
  s.events.pointerDown(0, c.path.front());
  // Moves through the points strictly between first and last. A path of two points makes no move,
  // so its up arrives at a place the pointer never reported before, and the click must be judged
  // by the up's own position.
  for (std::size_t i = 1; i + 1 < c.path.size(); ++i) s.events.pointerMove(0, c.path[i]);
  s.events.pointerUp(0, c.path.back());
  core::setConsoleLogging(true);
  EXPECT_EQ(s.clicks, c.clicks);
}

INSTANTIATE_TEST_SUITE_P(Cases, Clicks, ::testing::ValuesIn(kClickCases));

TEST(PointerRouting, AButtonThatClosesItsOwnMenuIsGoneForTheNextTouch) {
  DrivingScreen s;
  // Added after ResumeGame, so both run in the first click. Hiding the menu takes its buttons out
  // of the hit test, and the second touch at the same point lands on Back.
  s.resumeButton.addOnClick("HideMenu", [&] { s.menu.setActive(false); });
  s.events.pointerDown(0, kResume);
  s.events.pointerUp(0, kResume);
  EXPECT_EQ(s.clicks, (std::vector<std::string>{"Resume"}));
  EXPECT_FALSE(s.menu.activeSelf());
  EXPECT_EQ(s.events.hitTest(kResume), &s.back);
  s.events.pointerDown(0, kResume);
  s.events.pointerUp(0, kResume);
  EXPECT_EQ(s.clicks.size(), 1u);
}

TEST(PointerRouting, AHandlerRemovedOrSwitchedOffWhileHeldHearsNoMore) {
  DrivingScreen s;
  core::GameObject& brake = makeImage(s.w, "Brake", s.canvas.gameObject(), centred({120, 200}, {300, -160}));
  auto& pedal = brake.addComponent<PointerHandler>();
  int heard = 0;
  pedal.whenDragged = [&](const PointerEvent&) { ++heard; };
  pedal.whenUp = [&](const PointerEvent&) { ++heard; };
  // Brake's centre: 640 + 300 across, 360 + 160 down.
  const glm::vec2 onBrake{940, 520};

  s.events.pointerDown(0, onBrake);
  // Switched off between the down and the move: the pointer is still followed, but neither
  // callback may run.
  pedal.setEnabled(false);
  s.events.pointerMove(0, onBrake + glm::vec2(5, 0));
  s.events.pointerUp(0, onBrake);
  EXPECT_EQ(heard, 0);

  pedal.setEnabled(true);
  s.events.pointerDown(0, onBrake);
  // From here brake and pedal refer to destroyed objects and must not be used. The move and the up
  // must cope with a target that is gone, and the up must still end the hold.
  s.w.destroyImmediate(brake);
  s.events.pointerMove(0, onBrake + glm::vec2(5, 0));
  s.events.pointerUp(0, onBrake);
  EXPECT_EQ(heard, 0);
  EXPECT_FALSE(s.events.isHeld(0));
}

}  // namespace
}  // namespace velmora::engine::ui
