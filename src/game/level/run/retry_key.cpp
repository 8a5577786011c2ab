#include "game/level/run/retry_key.h"

#include "engine/core/world.h"
#include "engine/platform/window/input.h"

namespace velmora::game::level {

// Only while the level runs: on a panel (a reward on offer, a video playing) a key that reloads
// the scene would throw away what the panel holds; its own RETRY button is there instead.
void RetryKey::update() {
  LevelRunManager* r = run.get();
  const auto* input = world().service<engine::platform::Input>();
  if (!r || !input) return;
  const bool padNow = input->getGamepadButton(kPadButton);
  const bool padDown = padNow && !padHeld_;
  padHeld_ = padNow;
  if (r->isPausable() && wasRunning_ && (input->getKeyDown(key) || padDown)) {
    r->RetryLevel();
    wasRunning_ = false;
    return;
  }
  wasRunning_ = r->isPausable();
}

}  // namespace velmora::game::level
