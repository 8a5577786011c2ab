#pragma once
// A camera as the systems below the renderer see it (pressing on 3D objects, turning a model
// under the finger): how it ranks among the scene's cameras and the ray through a screen point.
// drawnCamera() is the one rule of which camera is on screen, so every system that must agree
// with the picture asks it instead of choosing again.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/world.h"

namespace velmora::engine::core {

// The ray from the eye through a screen point, as far as the camera sees.
struct ViewRay {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
  float length = 0.0f;                    // metres: the far clip plane
};

class Viewpoint : public Component {
 public:
  // Among the enabled cameras the one with the highest depth is drawn.
  virtual int drawDepth() const = 0;
  // Through a screen point in pixels (origin top-left, y down) of a screen of screenPixels.
  virtual ViewRay rayThrough(glm::vec2 pointPixels, glm::vec2 screenPixels) const = 0;
};

// The camera the renderer draws: the enabled one with the highest depth, the first made among
// equals; nullptr when none is. T is Viewpoint or the renderer's own camera type.
template <typename T = Viewpoint>
const T* drawnCamera(const World& world) {
  const T* drawn = nullptr;
  for (const T* c : world.findAll<T>())
    if (c->isActiveAndEnabled() && (!drawn || c->drawDepth() > drawn->drawDepth())) drawn = c;
  return drawn;
}

}  // namespace velmora::engine::core
