/*
 * Moves a label with its car each frame, turns it to the camera and, on a canvas, projects that
 * point to a place on the screen. The label destroys itself when the car is gone.
 */
#include "game/level/hud/follow_target.h"

#include "engine/core/world.h"
#include "engine/render/components.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace velmora::game::level {

namespace core = engine::core;

void FollowTarget::DestroyTarget() { world().destroy(gameObject()); }

void FollowTarget::update() {
  core::GameObject* t = target.get();
  // A car that is merely inactive counts as gone too, and its label does not come back with it.
  if (!t || !t->activeInHierarchy()) {
    DestroyTarget();
    return;
  }
  // The offset is subtracted, so the default y of -2.2 puts the label 2.2 m above the car's
  // position.
  transform().setPosition(t->transform().position() - distance);
  if (core::GameObject* eye = lookat.get()) transform().lookAt(eye->transform().position());
  placeOnScreen();
}

void FollowTarget::placeOnScreen() {
  auto* rect = gameObject().getComponent<engine::ui::RectTransform>();
  core::GameObject* eye = lookat.get();
  auto* camera = eye ? eye->getComponent<engine::render::Camera>() : nullptr;
  engine::ui::Canvas* canvas = rect ? rect->canvas() : nullptr;
  if (!rect || !camera || !canvas) return;
  const glm::vec2 screen = canvas->screenSize();
  const glm::vec3 p = camera->worldToScreenPoint(transform().position(), screen);
  // Behind the camera the projection mirrors the point onto the screen: shrink it away instead.
  const bool inFront = p.z > 0.0f;
  // Setting full scale each frame also brings back a label that LabelsGiveWay shrank to zero the
  // frame before.
  transform().setLocalScale(inFront ? glm::vec3(1.0f) : glm::vec3(0.0f));
  if (!inFront) return;
  // Pixels from the top-left to canvas units from the centre, y up.
  const float scale = canvas->scaleFactor();
  // On a 1280x720 screen at scale 2, the pixel (960, 180) becomes (160, 90).
  const glm::vec2 units{(p.x - screen.x * 0.5f) / scale, (screen.y * 0.5f - p.y) / scale};
  rect->anchorMin = rect->anchorMax = glm::vec2(0.5f);
  rect->anchoredPosition = units;
}

}  // namespace velmora::game::level
