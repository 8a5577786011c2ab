#include "game/level/run/pause_key.h"

#include "engine/core/world.h"
#include "engine/platform/app_lifecycle.h"
#include "engine/platform/platform.h"
#include "engine/platform/window/input.h"
#include "game/state/actions.h"
#include "game/state/keys.h"
#include "game/state/prefs.h"

namespace velmora::game::level {

void PauseKey::update() {
  const auto* input = world().service<engine::platform::Input>();
  LevelRunManager* r = run.get();
  if (!r) return;
  if (auto* button = pauseButton.get(); button && button->activeSelf() != r->isPausable())
    button->setActive(r->isPausable());
  // A life must not be lost while the player looks at another window.
  const auto* lifecycle = world().service<engine::platform::AppLifecycle>();
  const bool hidden = lifecycle && lifecycle->hidden();
  if (hidden && !wasHidden_ && state::Prefs::GetInt(state::keys::PAUSE_WHEN_HIDDEN, 1) != 0)
    r->pauseWhileHidden(pausePanel.get());
  wasHidden_ = hidden;
  if (!input) return;
  // Only a level that was already running when the frame began: the Escape that just closed a
  // panel (the pause panel's own resume among them) is not a new pause.
  if (r->isPausable() && wasRunning_) {
    const auto* platform = world().service<engine::platform::Platform>();
    const bool escapeIsOurs = !platform || !platform->isAndroid();
    const auto* actions = world().service<engine::platform::ActionMap>();
    const bool pauseKey = actions ? actions->pressed(state::action::PAUSE, *input) : input->getKeyDown("p");
    if (pauseKey || (escapeIsOurs && input->getKeyDown("escape"))) r->PauseButton(pausePanel.get());
  }
  wasRunning_ = r->isPausable();
}

}  // namespace velmora::game::level
