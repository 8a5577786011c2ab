#pragma once
// Pressing on 3D objects: a press that no UI widget took becomes a ray from the drawn camera
// through the pointer, cast into the physics world; the nearest collider's object (or, for a
// child collider, its nearest parent) hears it through its PointerTarget3D components.
#include <functional>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace velmora::engine::physics {

struct PointerPress3D {
  int pointerId = 0;         // mouse 0, or the touch's finger id
  glm::vec2 position{0.0f};  // screen pixels, origin top-left, y down
  RaycastHit hit;            // where the ray met the collider
};

// Put on an object with a collider (or on a parent of it) to hear presses on it.
class PointerTarget3D : public core::Component {
  VELMORA_COMPONENT(PointerTarget3D)
 public:
  std::function<void(const PointerPress3D&)> whenPressed;  // called by the default onPointerPressed
  virtual void onPointerPressed(const PointerPress3D& press);
};

// A System: queued presses are cast at the next input step, after the event pump delivered them.
class ScenePointer : public core::System {
 public:
  // Joins the world's frame; destroy before the world. Needs its PhysicsWorld service.
  explicit ScenePointer(core::World& world);
  ~ScenePointer() override;
  ScenePointer(const ScenePointer&) = delete;
  ScenePointer& operator=(const ScenePointer&) = delete;

  // A press (pixels) on a screen of this size, for the next input step.
  void pointerDown(int pointerId, glm::vec2 positionPixels, glm::vec2 screenPixels);
  // Casts a press now and tells the targets; the hit, if the ray met a collider.
  std::optional<RaycastHit> press(int pointerId, glm::vec2 positionPixels, glm::vec2 screenPixels);

  void pollInput() override;

 private:
  struct Pending {
    int pointerId;
    glm::vec2 position, screen;
  };
  core::World& world_;
  std::vector<Pending> pending_;
};

}  // namespace velmora::engine::physics
