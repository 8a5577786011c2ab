#include "game/level/run/retry_key.h"

#include "engine/core/world.h"
#include "engine/platform/window/actions.h"
#include "engine/platform/window/input.h"
#include "game/state/actions.h"

namespace velmora::game::level {

// Only while the level runs: on a panel (a reward on offer, a video playing) a key that reloads
// the scene would throw away what the panel holds; its own RETRY button is there instead.
void RetryKey::update() {
  LevelRunManager* r = run.get();
  const auto* input = world().service<engine::platform::Input>();
  const auto* actions = world().service<engine::platform::ActionMap>();
  if (!r || !input || !actions) return;
  if (r->isPausable() && wasRunning_ && actions->pressed(state::action::RETRY, *input)) {
    r->RetryLevel();
    wasRunning_ = false;
    return;
  }
  wasRunning_ = r->isPausable();
}

}  // namespace velmora::game::level
