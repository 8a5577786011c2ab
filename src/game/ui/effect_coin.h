#pragma once
// One coin picture of a reward payout: it flies across the HUD canvas to the coin total and
// plays the coin sound on arrival. Positions are canvas units (y up from the bottom-left).
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/run_statics.h"

namespace velmora::game::level {

class EffectCoin : public engine::core::Component {
  VELMORA_COMPONENT(EffectCoin)

 public:
  // Shows the coin and flies it to posEnd in 0.5 s.
  void SetUp(glm::vec2 posEnd);
  // Shows the coin and flies it to posMid in 0.6 s, then to posEnd in 0.4 s.
  void SetUp(glm::vec2 posMid, glm::vec2 posEnd);

  // Run at every coin's arrival; the menu's reward panel hangs its coin-icon pulse here while
  // it is loaded (it lives above the level code), empty in the play scenes.
  static inline std::function<void()> onArrived;
  VELMORA_RUN_STATIC(onArrived, nullptr);

  static constexpr float kDirectSeconds = 0.5f;
  static constexpr float kToMiddleSeconds = 0.6f;
  static constexpr float kMiddleToEndSeconds = 0.4f;

 private:
  void arrived();
};

// A reward payout: one coin every gapSeconds of game time, each put at `start` and flown through
// a point scattered around it (150 canvas units either side, 100 up or down) to where `end`
// stands when that coin leaves. Started on the owner of the payout (startSequence).
engine::core::Sequence payoutFlight(std::vector<engine::core::Ref<EffectCoin>> coins, glm::vec2 start,
                                    engine::core::Ref<engine::core::GameObject> end, float gapSeconds);

}  // namespace velmora::game::level
