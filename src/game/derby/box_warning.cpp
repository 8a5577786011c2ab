/*
 * Runs two independent motions on one object: CallStart tweens it from the scale that awake stored
 * down to nothing in x and z, while update scrolls its texture every frame, whether or not the
 * tween has begun.
 */
#include "game/derby/box_warning.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/components.h"
#include "game/state/game_manager.h"

namespace velmora::game::derby {

namespace core = engine::core;

void BoxWarning::awake() {
  m_transform = &transform();
  scaleStart = m_transform->localScale();
  if (auto* r = gameObject().getComponent<engine::render::MeshRenderer>()) m_material = r->material;
}

void BoxWarning::CallStart() {
  const glm::vec3 closed{0.0f, scaleStart.y, 0.0f};
  core::Ref<core::GameObject> self(&gameObject());
  world().tweens().scale(gameObject(), closed, state::GameManager::TimeWarning,
                         {.onComplete = [self] { core::setActive(self, false); }});
}

void BoxWarning::update() {
  currentOffset += world().time().deltaTime;
  // Back to exactly 0, dropping the overshoot: 0.99 plus a frame of 0.02 s gives 1.01, which
  // becomes 0.
  if (currentOffset >= 1.0f) currentOffset = 0.0f;
  if (m_material) m_material->setTextureOffset("_MainTex", {kTextureOffsetX, currentOffset});
}

}  // namespace velmora::game::derby
