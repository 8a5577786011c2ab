#pragma once
// What Text and Image share: a tint and whether touches stop on it; and how a caption stays
// readable on the picture under it.
#include <cmath>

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

// Brightness as the eye weighs the channels, 0 (black) to 1 (white).
inline float luminance(glm::vec4 c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// The colour a caption is drawn in on its face (the picture of the object it sits on): its own
// colour, unless that is too close in brightness to a mostly opaque face, as a white caption on
// a white-tinted choice would be; then dark ink on a light face, white on a dark one.
inline glm::vec4 readableTextColour(glm::vec4 text, glm::vec4 face) {
  constexpr float kMinContrast = 0.4f;
  constexpr glm::vec3 kDarkInk{0.08f, 0.10f, 0.16f};
  if (face.a < 0.5f || std::abs(luminance(text) - luminance(face)) >= kMinContrast) return text;
  return luminance(face) > 0.5f ? glm::vec4(kDarkInk, text.a) : glm::vec4(1.0f, 1.0f, 1.0f, text.a);
}

}  // namespace velmora::engine::ui
