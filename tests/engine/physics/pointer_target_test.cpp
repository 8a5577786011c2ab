/*
 * Checks the way from a pointer on the screen to the object it presses. ScenePointer casts a ray
 * through the camera, and the PointerTarget3D on the hit object, or on a parent of it, gets
 * whenPressed called. pointerDown only notes the press and the next step casts it, while press
 * casts at once and returns the hit. The fixture's handlers write into one shared list, which has
 * to be cleared between cases.
 */
#include "engine/physics/pointer_target.h"

#include <string>
#include <vector>

#include "engine/render/components.h"
#include "physics_fixture.h"

namespace velmora::engine::physics {
namespace {

constexpr glm::vec2 kScreen{1280, 720};

// A camera 10 m behind the origin looking along +Z, a 2 m box in front of it at the origin with
// a target that writes down its presses, and a second, farther box on the right.
class ScenePointerTest : public testing::PhysicsTest {
 protected:
  ScenePointer pointer{world};
  core::GameObject& camera = world.createObject("Camera");
  core::GameObject& near = box("NearBox", {0, 0, 0}, glm::vec3(2.0f), testing::floating());
  core::GameObject& far = box("FarBox", {6, 0, 10}, glm::vec3(2.0f), testing::floating());
  std::vector<std::string> pressed;

  ScenePointerTest() {
    camera.transform().setPosition({0, 0, -10});
    camera.addComponent<render::Camera>();
    for (core::GameObject* o : {&near, &far}) {
      auto& t = o->addComponent<PointerTarget3D>();
      // o is captured by value, since the loop variable is gone by the time a press arrives.
      t.whenPressed = [this, o](const PointerPress3D& p) {
        pressed.push_back(o->name() + " " + std::to_string(p.pointerId));
      };
    }
    steps(1);
  }
  glm::vec2 onScreen(const core::GameObject& o) const {
    return glm::vec2(camera.getComponent<render::Camera>()->worldToScreenPoint(o.transform().position(), kScreen));
  }
};

TEST_F(ScenePointerTest, APressHitsTheObjectUnderThePointerAndTellsItsTargets) {
  struct Case {
    const char* what;
    glm::vec2 at;
    std::vector<std::string> heard;
  };
  const Case cases[] = {
      {"the screen's centre: the box in front", kScreen * 0.5f, {"NearBox 0"}},
      {"the far box, where it is drawn", onScreen(far), {"FarBox 0"}},
      {"the sky above both", {640, 20}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pressed.clear();
    pointer.pointerDown(0, c.at, kScreen);
    EXPECT_TRUE(pressed.empty()) << "cast at the input step, not inside the event";
    steps(1);
    EXPECT_EQ(pressed, c.heard);
  }
  const auto hit = pointer.press(3, kScreen * 0.5f, kScreen);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object.get(), &near);
  // The camera is at z = -10 and the box's face at z = -1, which is 9 m; the ray starts 0.3 m in
  // front of the camera.
  EXPECT_NEAR(hit->distanceMetres, 9.0f - 0.3f, 0.05f) << "from the near clip plane to the box's face";
}

TEST_F(ScenePointerTest, AChildColliderPressesItsParentsTarget) {
  core::GameObject& car = world.createObject("Car");
  car.transform().setPosition({-6, 0, 10});
  std::vector<std::string> heard;
  car.addComponent<PointerTarget3D>().whenPressed = [&](const PointerPress3D&) { heard.push_back("Car"); };
  core::GameObject& body = world.createObject("Body", &car);
  // The collider sits on the child, at the car's own position, so aiming at the car hits it; the
  // target is found on the parent.
  body.addComponent<BoxCollider>(glm::vec3(2.0f));
  steps(1);
  pointer.press(0, onScreen(car), kScreen);
  EXPECT_EQ(heard, std::vector<std::string>{"Car"});
}

}  // namespace
}  // namespace velmora::engine::physics
