#include "game/extras/roate_3d.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/viewpoint.h"
#include "engine/core/world.h"
#include "engine/platform/window/input.h"

namespace velmora::game::extras {

namespace core = engine::core;

namespace {

// The transform of the camera the scene is drawn with.
core::Transform* drawnCameraTransform(const core::World& world) {
  const core::Viewpoint* drawn = core::drawnCamera(world);
  return drawn ? &drawn->gameObject().transform() : nullptr;
}

const engine::platform::Touch* touchOf(const engine::platform::Input& input, int finger) {
  for (const auto& t : input.touches()) {
    if (t.fingerId == finger) return &t;
  }
  return nullptr;
}

}  // namespace

void Roate3D::awake() { m_Transform = &transform(); }

void Roate3D::onEnable() { cam_Transform = drawnCameraTransform(world()); }

void Roate3D::onPointerPressed(const engine::physics::PointerPress3D& press) {
  isPress = true;
  pointer_ = press.pointerId;
  // Pointer pixels run down the screen; travel is read upwards, as the screen's axes go.
  mPrevPos = glm::vec3(press.position.x, -press.position.y, 0.0f);
}

void Roate3D::update() {
  if (!isPress) return;
  auto* input = world().service<engine::platform::Input>();
  const engine::platform::Touch* t = input ? touchOf(*input, pointer_) : nullptr;
  if (!t) {
    isPress = false;  // the pointer is gone without a release we saw
    return;
  }
  const glm::vec3 pos(t->position.x, -t->position.y, 0.0f);
  mPosDelta = (pos - mPrevPos) * speedRotate;
  if (m_Transform && cam_Transform) {
    const glm::vec3 up = m_Transform->up();
    // Tipped over (its up axis below the horizon), the object stays as it lies.
    if (glm::dot(up, glm::vec3(0.0f, 1.0f, 0.0f)) >= 0.0f) {
      // The side facing the camera follows the finger.
      const float degrees = -glm::dot(mPosDelta, cam_Transform->right());
      m_Transform->setRotation(glm::angleAxis(glm::radians(degrees), glm::normalize(up)) * m_Transform->rotation());
    }
  }
  mPrevPos = pos;
  if (t->phase == engine::platform::TouchPhase::Ended) isPress = false;
}

}  // namespace velmora::game::extras
