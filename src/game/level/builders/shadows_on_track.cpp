#include "game/level/builders/shadows_on_track.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/render/components.h"

namespace velmora::game::level {

namespace {
// The ray starts under the car's body (half its height and a little), so it never meets it.
constexpr float kStartBelowMetres = 0.45f;
}  // namespace

void ShadowsOnTrack::lateUpdate() {
  if (!world().isDrawn()) return;  // a shadow nobody sees needs no surface
  const auto* physics = world().service<engine::physics::PhysicsWorld>();
  if (!physics) return;
  for (engine::render::BlobShadow* s : world().findAll<engine::render::BlobShadow>()) {
    const glm::vec3 from = s->transform().position() - glm::vec3(0.0f, kStartBelowMetres, 0.0f);
    const auto hit = physics->raycast(from, {0.0f, -1.0f, 0.0f}, kMaxHeightMetres);
    s->hasSurface = hit.has_value();
    if (!hit) continue;
    s->surfacePoint = hit->point;
    s->surfaceNormal = hit->normal;
  }
}

}  // namespace velmora::game::level
