/*
 * Turns screen presses into ray casts and hands each hit to the closest object that listens.
 * pointerDown only queues a press; pollInput empties the queue and runs press on each entry in
 * order, while a direct call to press acts at once.
 */
#include "engine/physics/pointer_target.h"

#include "engine/core/game_object.h"
#include "engine/core/viewpoint.h"

namespace velmora::engine::physics {

void PointerTarget3D::onPointerPressed(const PointerPress3D& press) {
  if (whenPressed) whenPressed(press);
}

ScenePointer::ScenePointer(core::World& world) : world_(world) { world_.addSystem(this); }
ScenePointer::~ScenePointer() { world_.removeSystem(this); }

void ScenePointer::pointerDown(int pointerId, glm::vec2 position, glm::vec2 screen) {
  pending_.push_back({pointerId, position, screen});
}

void ScenePointer::pollInput() {
  // Targets may start other presses' work (or a scene load); the queue is taken first.
  std::vector<Pending> presses;
  // A press queued by a target during the loop lands in the emptied pending_ and waits for the
  // next call.
  presses.swap(pending_);
  for (const Pending& p : presses) press(p.pointerId, p.position, p.screen);
}

std::optional<RaycastHit> ScenePointer::press(int pointerId, glm::vec2 position, glm::vec2 screen) {
  // The ray comes from the camera the renderer draws.
  const core::Viewpoint* camera = core::drawnCamera(world_);
  const auto* physics = world_.service<PhysicsWorld>();
  if (!camera || !physics || screen.x <= 0.0f || screen.y <= 0.0f) return std::nullopt;
  const core::ViewRay ray = camera->rayThrough(position, screen);
  std::optional<RaycastHit> hit = physics->raycast(ray.origin, ray.direction, ray.length);
  if (!hit || !hit->object) return hit;
  const PointerPress3D event{pointerId, position, *hit};
  for (core::GameObject* o = hit->object.get(); o; o = o->parent()) {
    // Targets are collected first, so no handler runs while components() is being walked. An
    // object whose targets are all inactive counts as having none, and the climb goes on to its
    // parent.
    std::vector<PointerTarget3D*> targets;
    for (const auto& c : o->components())
      if (auto* t = dynamic_cast<PointerTarget3D*>(c.get()); t && t->isActiveAndEnabled()) targets.push_back(t);
    if (targets.empty()) continue;
    for (PointerTarget3D* t : targets) t->onPointerPressed(event);
    break;
  }
  return hit;
}

}  // namespace velmora::engine::physics
