/*
 * Converts between world space and screen pixels for a camera, using the view and projection
 * matrices built from its transform and lens settings. Both screen conversions divide by the
 * screen's height, so it must not be zero.
 */
#include "engine/render/components.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"

namespace velmora::engine::render {

glm::mat4 Camera::viewMatrix() const {
  const core::Transform& t = transform();
  // The level data's axes are left-handed (+X right, +Y up, +Z forward), hence the LH forms.
  return glm::lookAtLH(t.position(), t.position() + t.forward(), t.up());
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

Ray Camera::screenPointToRay(glm::vec2 p, glm::vec2 screen) const {
  // On a 1280x720 screen the centre (640, 360) maps to (0, 0) and the top-left corner to (-1, 1).
  const glm::vec2 ndc(2.0f * p.x / screen.x - 1.0f, 1.0f - 2.0f * p.y / screen.y);
  const glm::mat4 inv = glm::inverse(projectionMatrix(screen.x / screen.y) * viewMatrix());
  glm::vec4 nearP = inv * glm::vec4(ndc, -1.0f, 1.0f);
  glm::vec4 farP = inv * glm::vec4(ndc, 1.0f, 1.0f);
  // Divide by w before subtracting, or the direction is wrong. The ray starts on the near plane.
  nearP /= nearP.w;
  farP /= farP.w;
  return {glm::vec3(nearP), glm::normalize(glm::vec3(farP - nearP))};
}

glm::vec3 Camera::worldToScreenPoint(glm::vec3 world, glm::vec2 screen) const {
  const glm::vec4 clip = projectionMatrix(screen.x / screen.y) * viewMatrix() * glm::vec4(world, 1.0f);
  const glm::vec3 ndc = glm::vec3(clip) / clip.w;
  // z is the distance along the view axis; x and y mean something only when it is positive.
  return {(ndc.x + 1.0f) * 0.5f * screen.x, (1.0f - ndc.y) * 0.5f * screen.y, clip.w};
}

}  // namespace velmora::engine::render
