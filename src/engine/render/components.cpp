/*
 * Gives the camera its matrices and converts between screen pixels and world space with them. Both
 * conversions build the same projection times view, one inverted, so they agree only when given
 * the same screen size.
 */
#include "engine/render/components.h"

#include <cmath>
#include <cstdio>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/render/material.h"

namespace velmora::engine::render {

void MeshRenderer::exposeFields(core::FieldSink& sink) const {
  if (!material) return;
  // Clamping keeps each channel within two hex digits, so six digits and the terminator fit the
  // buffer. A channel of 0.5 becomes 127.5, rounds to 128 and prints as 80.
  const glm::vec4 c = glm::clamp(material->color(), 0.0f, 1.0f);
  char hex[7];
  std::snprintf(hex, sizeof hex, "%02X%02X%02X", static_cast<int>(std::lround(c.r * 255.0f)),
                static_cast<int>(std::lround(c.g * 255.0f)), static_cast<int>(std::lround(c.b * 255.0f)));
  sink.field("color", std::string(hex));
}

glm::mat4 Camera::viewMatrix() const {
  const core::Transform& t = transform();
  // The level data's axes are left-handed (+X right, +Y up, +Z forward), hence the LH forms.
  return glm::lookAtLH(t.position(), t.position() + t.forward(), t.up());
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

Ray Camera::screenPointToRay(glm::vec2 p, glm::vec2 screen) const {
  // On an 800 x 600 screen, pixel (200, 150) becomes (-0.5, 0.5); y is flipped because pixels
  // count downwards.
  const glm::vec2 ndc(2.0f * p.x / screen.x - 1.0f, 1.0f - 2.0f * p.y / screen.y);
  const glm::mat4 inv = glm::inverse(projectionMatrix(screen.x / screen.y) * viewMatrix());
  glm::vec4 nearP = inv * glm::vec4(ndc, -1.0f, 1.0f);
  glm::vec4 farP = inv * glm::vec4(ndc, 1.0f, 1.0f);
  // The inverse projection leaves w different from 1, so both points need this divide before they
  // are subtracted. The ray starts on the near plane.
  nearP /= nearP.w;
  farP /= farP.w;
  return {glm::vec3(nearP), glm::normalize(glm::vec3(farP - nearP))};
}

core::ViewRay Camera::rayThrough(glm::vec2 p, glm::vec2 screen) const {
  const Ray ray = screenPointToRay(p, screen);
  return {ray.origin, ray.direction, farClipPlane};
}

glm::vec3 Camera::worldToScreenPoint(glm::vec3 world, glm::vec2 screen) const {
  const glm::vec4 clip = projectionMatrix(screen.x / screen.y) * viewMatrix() * glm::vec4(world, 1.0f);
  const glm::vec3 ndc = glm::vec3(clip) / clip.w;
  // Points behind the eye have a negative w, which mirrors x and y, so check z before using them.
  return {(ndc.x + 1.0f) * 0.5f * screen.x, (1.0f - ndc.y) * 0.5f * screen.y, clip.w};
}

}  // namespace velmora::engine::render
