/*
 * Flies coin pictures across the HUD canvas with tweens. payoutFlight sets each coin at the start
 * and launches it through SetUp without waiting for it to land, so flights overlap when the gap is
 * shorter than a flight. Both SetUp forms end in arrived, which hides the coin before the shared
 * onArrived hook runs.
 */
#include "game/ui/effect_coin.h"

#include "engine/core/world.h"
#include "game/state/sound_manager.h"
#include "game/ui/canvas_position.h"

namespace velmora::game::level {

namespace core = engine::core;

void EffectCoin::SetUp(glm::vec2 posEnd) {
  gameObject().setActive(true);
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
    // Created only once the first leg completes, so a coin gone by then never starts it; the two
    // legs last 0.6 + 0.4 = 1 s.
    hud_detail::flyTo(c->gameObject(), posEnd, kMiddleToEndSeconds, [self] {
      if (auto* c2 = self.get()) c2->arrived();
    });
  });
}

void EffectCoin::arrived() {
  gameObject().setActive(false);
  if (auto* sound = state::SoundManager::instance.get()) sound->CallSourceCoin();
  if (onArrived) onArrived();
}

core::Sequence payoutFlight(std::vector<core::Ref<EffectCoin>> coins, glm::vec2 start, core::Ref<core::GameObject> end,
                            float gapSeconds) {
  for (const core::Ref<EffectCoin>& ref : coins) {
    if (EffectCoin* coin = ref.get()) {
      hud_detail::setCanvasPosition(coin->gameObject(), start);
      core::Random& random = coin->world().random();
      const int a = random.range(-150, 150);
      const int b = random.range(-100, 100);
      const glm::vec2 mid = start + glm::vec2(static_cast<float>(a), static_cast<float>(b));
      const core::GameObject* target = end.get();
      const glm::vec2 to = target ? hud_detail::canvasPosition(*target).value_or(start) : start;
      coin->SetUp(mid, to);
    }
    // An empty entry still costs its gap, so the coins after it keep their departure times.
    co_await core::wait(gapSeconds);
  }
}

}  // namespace velmora::game::level
