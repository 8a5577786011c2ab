/*
 * Flies a HUD coin to its end point, straight or by way of a middle point, then hides it, plays
 * the coin sound and calls onArrived.
 */
#include "game/level/hud/effect_coin.h"

#include "game/level/hud/canvas_position.h"
#include "game/state/sound_manager.h"

namespace velmora::game::level {

namespace core = engine::core;

void EffectCoin::SetUp(glm::vec2 posEnd) {
  gameObject().setActive(true);
  // The coin may be destroyed during the flight, so the callback checks a Ref instead of using
  // `this`.
  core::Ref<EffectCoin> self(this);
  hud_detail::flyTo(gameObject(), posEnd, kDirectSeconds, [self] {
    if (auto* c = self.get()) c->arrived();
  });
}

void EffectCoin::SetUp(glm::vec2 posMid, glm::vec2 posEnd) {
  gameObject().setActive(true);
  core::Ref<EffectCoin> self(this);
  hud_detail::flyTo(gameObject(), posMid, kToMiddleSeconds, [self, posEnd] {
    auto* c = self.get();
    if (!c) return;
    hud_detail::flyTo(c->gameObject(), posEnd, kMiddleToEndSeconds, [self] {
      if (auto* c2 = self.get()) c2->arrived();
    });
  });
}

void EffectCoin::arrived() {
  // Hidden before onArrived runs, so a handler that calls SetUp again leaves the coin showing.
  gameObject().setActive(false);
  if (auto* sound = state::SoundManager::instance.get()) sound->CallSourceCoin();
  if (onArrived) onArrived();
}

}  // namespace velmora::game::level
