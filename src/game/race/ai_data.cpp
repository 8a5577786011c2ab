/*
 * Looks up the car's body and driver at start, then uses both to put the car back on its path when
 * it enters a tagged trigger.
 */
#include "game/race/ai_data.h"

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "game/state/layers.h"

namespace velmora::game::race {

namespace core = engine::core;

void AiData::start() {
  RB = gameObject().getComponent<engine::physics::RigidBody>();
  AIControllerScript = gameObject().getComponent<engine::vehicle::AiCarController>();
}

void AiData::onTriggerEnter(core::GameObject& other) {
  if (other.compareTag(state::tags::kAiCollider)) Respawn();
}

void AiData::Respawn() {
  auto* ai = AIControllerScript.get();
  if (!ai) return;
  const auto& points = ai->waypoints();
  const int index = ai->currentWaypoint();
  // With an index outside the path or an empty waypoint slot, the car keeps its place and its
  // velocity.
  if (index < 0 || index >= static_cast<int>(points.size()) || !points[static_cast<std::size_t>(index)]) return;
  const core::Transform& t = points[static_cast<std::size_t>(index)]->transform();
  if (auto* body = RB.get()) body->setVelocity({0, 0, 0});
  engine::physics::place(gameObject(), t.position(), t.rotation(), false);
}

}  // namespace velmora::game::race
