#include "game/race/opponent_follow.h"

#include "engine/core/world.h"
#include "engine/vehicle/ai_car_controller.h"
#include "game/race/ai_data.h"
#include "game/state/layers.h"

namespace velmora::game::race {

namespace core = engine::core;

void OpponentFollow::start() {
  core::Ref<OpponentFollow> self(this);
  invoke("FindTarget", kFindTargetSeconds, [self] {
    if (auto* f = self.get()) f->FindTarget();
  });
}

void OpponentFollow::FindTarget() {
  for (engine::vehicle::AiCarController* ai : world().findAll<engine::vehicle::AiCarController>()) {
    // The player's autopilot drives with the same controller; only a car with AiData races us.
    auto* data = ai->gameObject().getComponent<AiData>();
    if (!data) continue;
    target = &ai->gameObject();
    opponentMaterial = data->carMaterials;
    return;
  }
}

void OpponentFollow::update() {
  if (core::GameObject* t = target.get()) {
    transform().setPosition(t->transform().position());
    transform().setRotation(t->transform().rotation());
  }
}

void OpponentFollow::onTriggerEnter(core::GameObject& other) {
  if (other.compareTag(state::tags::kPlayer)) setSeeThrough(true);
}

void OpponentFollow::onTriggerExit(core::GameObject& other) {
  if (other.compareTag(state::tags::kPlayer)) setSeeThrough(false);
}

// A blended copy of the car's own colours, drawn after the solid scene; back to solid paint.
void OpponentFollow::setSeeThrough(bool seeThrough) {
  for (const engine::render::SharedMaterial& m : opponentMaterial) {
    if (!m) continue;
    m->transparent = seeThrough;
    glm::vec4 c = m->color();
    c.a = seeThrough ? kSeeThroughAlpha : 1.0f;
    m->setColor(c);
  }
}

}  // namespace velmora::game::race
