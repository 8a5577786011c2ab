#pragma once
// Turns a 3D object (the menu's showroom car) by dragging across it: a press on the object
// starts the drag, sideways travel of the pointer turns it about its own up axis.
#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/physics/pointer_target.h"

namespace velmora::game::extras {

class Roate3D : public engine::physics::PointerTarget3D {
  VELMORA_COMPONENT(Roate3D)

 public:
  float speedRotate = 0.5f;                          // degrees of turn per pixel of pointer travel
  glm::vec3 mPosDelta{0.0f};                         // pointer travel this frame, scaled (y up, as the screen reads)
  glm::vec3 mPrevPos{0.0f};                          // pointer position last frame (pixels, y up)
  engine::core::Transform* m_Transform = nullptr;    // the object that turns: its own
  engine::core::Transform* cam_Transform = nullptr;  // the drawn camera, for the screen's right
  bool isPress = false;                              // the pointer went down on this object and is still held

  VELMORA_FIELDS(speedRotate, isPress)

  void onPointerPressed(const engine::physics::PointerPress3D& press) override;

 protected:
  void awake() override;
  void onEnable() override;
  void update() override;

 private:
  int pointer_ = 0;  // the finger (or the mouse, 0) that pressed
};

}  // namespace velmora::game::extras
