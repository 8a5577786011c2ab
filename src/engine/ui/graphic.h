#pragma once
// What Text and Image share: a tint and whether touches stop on it.
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace velmora::engine::ui {

class Graphic : public core::Component {
 public:
  glm::vec4 color{1.0f};       // RGBA 0..1; a tint for images
  bool raycastTarget = false;  // whether hit-testing can stop on it

  float alpha() const { return color.a; }
  void setAlpha(float alpha) { color.a = alpha; }
};

}  // namespace velmora::engine::ui
