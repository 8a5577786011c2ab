// The small effects: the drag-to-turn of a 3D object (and not when it lies upside down), the two
// steady turns and their senses, the loading fire's per-frame scroll, the menu's controller
// registration and the layout tool's conversion of offsets into anchors.
#include <glm/gtc/quaternion.hpp>

#include "engine/platform/window/input.h"
#include "engine/render/components.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/extras/extras_world.h"
#include "game/extras/fire_loading.h"
#include "game/extras/menu_controller.h"
#include "game/extras/roate_3d.h"
#include "game/extras/roate_object.h"
#include "game/extras/tamsel_ui_anchor.h"
#include "game/extras/ui_rotate.h"

namespace velmora::game::extras {
namespace {

namespace core = engine::core;
using testing::ExtrasWorld;

// The signed turn about the world's up axis that takes forward (0, 0, 1) to where it points now.
float yawDegrees(const core::Transform& t) {
  const glm::vec3 f = t.forward();
  return glm::degrees(std::atan2(f.x, f.z));
}

// The signed turn about the forward axis that takes right (1, 0, 0) to where it points now.
float rollDegrees(const core::Transform& t) {
  const glm::vec3 r = t.right();
  return glm::degrees(std::atan2(r.y, r.x));
}

class Effects : public ExtrasWorld {
 protected:
  void SetUp() override {
    ExtrasWorld::SetUp();
    world->provide<engine::platform::Input>(&input);
  }
  // A camera behind the object looking along +z, so the screen's right is the world's +x.
  Roate3D& showroomObject() {
    core::GameObject& cam = world->createObject("Camera");
    cam.addComponent<engine::render::Camera>();
    cam.transform().setPosition({0, 1, -10});
    core::GameObject& car = world->createObject("Car");
    auto& turn = car.addComponent<Roate3D>();
    frames(1);
    return turn;
  }
  // Presses on the object at `from`, drags by `by` pixels over one frame, then lets go.
  void drag(Roate3D& turn, glm::vec2 from, glm::vec2 by) {
    input.pointerDown(0, from);
    turn.onPointerPressed({0, from, {}});
    input.pointerMove(0, from + by);
    frames(1);
    input.pointerUp(0, from + by);
    frames(1);
    input.beginFrame();
  }
  engine::platform::Input input;
};

TEST_F(Effects, DraggingAcrossTheObjectTurnsItAboutItsUpAxisWithTheNearSideFollowing) {
  Roate3D& turn = showroomObject();
  drag(turn, {600, 400}, {20, 0});
  // 20 pixels at 0.5 degrees each; the side facing the camera moved right, so forward went left.
  EXPECT_NEAR(yawDegrees(turn.transform()), -10.0f, 1e-3f);
  EXPECT_FALSE(turn.isPress) << "the release ends the drag";
  // Up and down travel turns nothing with the camera level.
  drag(turn, {600, 400}, {0, 50});
  EXPECT_NEAR(yawDegrees(turn.transform()), -10.0f, 1e-3f);
  // Without a press on it, pointer travel turns nothing.
  input.pointerDown(0, {600, 400});
  input.pointerMove(0, {700, 400});
  frames(2);
  EXPECT_NEAR(yawDegrees(turn.transform()), -10.0f, 1e-3f);
}

TEST_F(Effects, AnObjectLyingUpsideDownIsNotTurnedByADrag) {
  Roate3D& turn = showroomObject();
  turn.transform().setEulerAngles({180.0f, 0.0f, 0.0f});
  const glm::quat before = turn.transform().rotation();
  drag(turn, {600, 400}, {80, 0});
  const glm::quat after = turn.transform().rotation();
  EXPECT_NEAR(std::abs(glm::dot(before, after)), 1.0f, 1e-5f);
}

TEST_F(Effects, SteadyTurnsKeepTheirSpeedsAndOppositeSenses) {
  core::GameObject& shine = world->createObject("Shine");
  auto& slow = shine.addComponent<RoateObject>();
  core::GameObject& wheel = world->createObject("Wheel");
  auto& spin = wheel.addComponent<UIrotate>();
  core::GameObject& still = world->createObject("Still");
  still.addComponent<UIrotate>().rotate = false;
  frames(25);  // 0.5 s
  EXPECT_NEAR(rollDegrees(wheel.transform()), 60.0f, 0.01f) << "a sixth of a turn: one in 3 s";
  EXPECT_NEAR(rollDegrees(shine.transform()), -5.0f, 0.01f) << "clockwise, 10 degrees a second";
  EXPECT_NEAR(rollDegrees(still.transform()), 0.0f, 1e-6f);
  frames(125);  // 3 s in all
  EXPECT_NEAR(std::abs(glm::dot(wheel.transform().rotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-4f) << "whole turn";
  frames(1650);  // 36 s in all
  EXPECT_NEAR(std::abs(glm::dot(shine.transform().rotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-4f) << "36 s a turn";
  EXPECT_EQ(slow.RotationSpeed, 10);
  EXPECT_FLOAT_EQ(spin.RotationSpeed, 120.0f);
}

TEST_F(Effects, TheLoadingFireScrollsPerFrameAndWrapsOnlyAtExactlyOne) {
  core::GameObject& fire =
      scenes::ui_build::image(*world, "Fire", canvas(), {}, glm::vec4(1), "Icons/fire").gameObject();
  auto& effect = fire.addComponent<FireLoading>();
  effect.speed = 0.25f;
  core::GameObject& other =
      scenes::ui_build::image(*world, "Other", canvas(), {}, glm::vec4(1), "Icons/fire").gameObject();
  auto& uneven = other.addComponent<FireLoading>();
  uneven.speed = 0.3f;
  frames(1);
  ASSERT_TRUE(effect.materialFire);
  EXPECT_EQ(effect.materialFire, fire.getComponent<engine::ui::Image>()->material) << "the image's own material";
  EXPECT_FLOAT_EQ(effect.materialFire->getTextureOffset("_MainTex").x, 0.25f);
  frames(3);
  EXPECT_FLOAT_EQ(effect.offset, 0.0f);
  EXPECT_FLOAT_EQ(effect.materialFire->getTextureOffset("_MainTex").x, 0.0f);
  // Steps that pass 1 without landing on it run on; the repeating picture looks the same.
  EXPECT_NEAR(uneven.offset, 1.2f, 1e-5f);
  // Per frame, not per second: a frame twice as long moves it no further.
  world->setTimeScale(0.5f);
  frames(1);
  EXPECT_FLOAT_EQ(effect.offset, 0.25f);
}

TEST_F(Effects, TheFirstMenuControllerIsTheOneRegistered) {
  auto& first = world->createObject("MenuController").addComponent<MenuController>();
  world->createObject("Later").addComponent<MenuController>();
  frames(1);
  EXPECT_EQ(MenuController::instance.get(), &first);
}

TEST_F(Effects, TheLayoutToolAnchorsEachActiveWidgetAtItsCornersAndSkipsTheRest) {
  namespace ui = engine::ui;
  core::GameObject& parent =
      scenes::ui_build::image(*world, "Parent", canvas(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}})
          .gameObject();
  core::GameObject& child = world->createObject("Child", &parent);
  ui::RectLayout inset = ui::RectLayout::stretch();
  inset.sizeDelta = {-20, -40};  // offsets (10, 20) and (-10, -20)
  child.addComponent<ui::RectTransform>(inset);
  core::GameObject& hidden =
      scenes::ui_build::image(*world, "Hidden", parent, {{0, 0}, {0, 0}, {50, 50}, {20, 20}}).gameObject();
  hidden.setActive(false);
  const ui::RectLayout parentBefore = parent.getComponent<ui::RectTransform>()->layout();
  const ui::Rect childOnScreen = child.getComponent<ui::RectTransform>()->screenRect();

  TamselUiAnchor::setanchors(parent);

  const ui::RectLayout l = child.getComponent<ui::RectTransform>()->layout();
  EXPECT_FLOAT_EQ(l.anchorMin.x, 0.05f);
  EXPECT_FLOAT_EQ(l.anchorMin.y, 0.2f);
  EXPECT_FLOAT_EQ(l.anchorMax.x, 0.95f);
  EXPECT_FLOAT_EQ(l.anchorMax.y, 0.8f);
  EXPECT_EQ(l.anchoredPosition, glm::vec2(0));
  EXPECT_EQ(l.sizeDelta, glm::vec2(0));
  const ui::Rect after = child.getComponent<ui::RectTransform>()->screenRect();
  EXPECT_NEAR(after.position.x, childOnScreen.position.x, 1e-3f);
  EXPECT_NEAR(after.size.x, childOnScreen.size.x, 1e-3f);
  // The parent sits on the canvas, which has no rectangle of its own: left as it was.
  EXPECT_EQ(parent.getComponent<ui::RectTransform>()->layout().sizeDelta, parentBefore.sizeDelta);
  // An inactive widget keeps its offsets.
  EXPECT_EQ(hidden.getComponent<ui::RectTransform>()->layout().sizeDelta, glm::vec2(20, 20));
}

}  // namespace
}  // namespace velmora::game::extras
