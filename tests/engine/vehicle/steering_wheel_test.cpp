#include "engine/vehicle/steering_wheel.h"

#include <gtest/gtest.h>

#include "../ui/ui_scene.h"
#include "engine/ui/event_system.h"
#include "engine/vehicle/control_settings.h"
#include "engine/vehicle/player_input.h"

namespace velmora::engine::vehicle {
namespace {
using ui::testing::centred;
using ui::testing::makeCanvas;
using ui::testing::makeImage;
using ui::testing::makeRect;

// The driving HUD at the reference size: the wheel bottom left (its picture a child), the gas
// pedal bottom right, as a hold-to-press handler of its own.
struct WheelScreen {
  core::World w;
  PlayerInput player;
  ui::Canvas& canvas = makeCanvas(w, "Canvas");
  core::GameObject& wheel = makeRect(w, "Wheel", canvas.gameObject(), centred({200, 200}, {-440, -160}));
  core::GameObject& wheelPicture = makeImage(w, "WheelPicture", wheel, ui::RectLayout::stretch());
  core::GameObject& gas = makeImage(w, "Gas", canvas.gameObject(), centred({120, 200}, {480, -160}));
  SteeringWheel& steering = wheel.addComponent<SteeringWheel>();
  ui::EventSystem events{w};

  WheelScreen() {
    w.provide<PlayerInput>(&player);
    auto& pedal = gas.addComponent<ui::PointerHandler>();
    pedal.whenDown = [this](const ui::PointerEvent&) { player.car.throttle = 1.0f; };
    pedal.whenUp = [this](const ui::PointerEvent&) { player.car.throttle = 0.0f; };
    controlSettings().steeringWheelControl = true;
    w.runFrame();
  }
  ~WheelScreen() { controlSettings() = ControlSettings{}; }
};

// The wheel's centre and a point on its rim above it (pixels, y down).
constexpr glm::vec2 kCentre{200, 520};
constexpr glm::vec2 kTop{200, 440};
constexpr glm::vec2 kGas{1120, 520};

TEST(SteeringWheel, TurnsWithTheFingerBothWaysAndStopsAtFullLock) {
  struct Case {
    const char* what;
    glm::vec2 to;
    float angle;
  };
  // From the top of the wheel: to the right is a quarter turn clockwise at the right-hand rim.
  const Case cases[] = {
      {"right", {280, 520}, 90.0f},
      {"left", {120, 520}, -90.0f},
      {"a little right", {280, 440}, 45.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WheelScreen s;
    s.events.pointerDown(0, kTop);
    s.events.pointerMove(0, c.to);
    EXPECT_NEAR(s.steering.angleDegrees(), c.angle, 0.5f);
    EXPECT_NEAR(s.player.car.steer, c.angle / s.steering.maxAngleDegrees, 0.01f);
  }
  // Round and round to the right: the wheel stops at full lock and steers fully.
  WheelScreen s;
  s.events.pointerDown(0, kTop);
  for (glm::vec2 p :
       {glm::vec2{280, 520}, glm::vec2{200, 600}, glm::vec2{120, 520}, glm::vec2{200, 440}, glm::vec2{280, 520}})
    s.events.pointerMove(0, p);
  EXPECT_FLOAT_EQ(s.steering.angleDegrees(), s.steering.maxAngleDegrees);
  EXPECT_FLOAT_EQ(s.player.car.steer, 1.0f);
}

TEST(SteeringWheel, SpringsBackWhenReleasedAndThenLeavesTheSteerAlone) {
  WheelScreen s;
  s.events.pointerDown(0, kTop);
  s.events.pointerMove(0, {280, 520});
  s.events.pointerUp(0, {280, 520});
  ASSERT_GT(s.player.car.steer, 0.0f);
  s.w.runFrame();
  EXPECT_GT(s.player.car.steer, 0.0f) << "eases back rather than snapping";
  ui::testing::runSeconds(s.w, 0.5);
  EXPECT_EQ(s.steering.angleDegrees(), 0.0f);
  EXPECT_EQ(s.player.car.steer, 0.0f);
  // Straight again, it no longer writes: the arrow keys' steering stays.
  s.player.car.steer = -0.4f;
  ui::testing::runSeconds(s.w, 0.2);
  EXPECT_EQ(s.player.car.steer, -0.4f);
}

TEST(SteeringWheel, AFingerOnThePedalMeanwhileWorksAndDoesNotTurnIt) {
  WheelScreen s;
  s.events.pointerDown(1, kTop);
  s.events.pointerDown(2, kGas);
  s.events.pointerMove(1, {280, 520});
  s.events.pointerMove(2, kGas + glm::vec2(0, 30));
  EXPECT_EQ(s.player.car.throttle, 1.0f);
  EXPECT_NEAR(s.steering.angleDegrees(), 90.0f, 0.5f);
  s.events.pointerUp(2, kGas);
  EXPECT_EQ(s.player.car.throttle, 0.0f);
  EXPECT_TRUE(s.steering.isHeld()) << "the pedal's release is not the wheel's";
  ui::testing::runSeconds(s.w, 0.5);
  EXPECT_NEAR(s.player.car.steer, 0.5f, 0.01f);
}

TEST(SteeringWheel, StaysOutOfTheSteeringWhenButtonsAreTheScheme) {
  WheelScreen s;
  controlSettings().steeringWheelControl = false;
  s.events.pointerDown(0, kTop);
  s.events.pointerMove(0, {280, 520});
  EXPECT_EQ(s.player.car.steer, 0.0f);
}

TEST(SteeringWheel, APressAtTheVeryCentreDoesNotJerkIt) {
  WheelScreen s;
  s.events.pointerDown(0, kCentre);
  s.events.pointerMove(0, kCentre + glm::vec2(3, 1));
  s.events.pointerMove(0, kCentre + glm::vec2(-2, 2));
  EXPECT_EQ(s.steering.angleDegrees(), 0.0f);
}

}  // namespace
}  // namespace velmora::engine::vehicle
