#include "game/level/run/pause_key.h"

#include "engine/ads/ad_networks.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/platform/window/input.h"

namespace velmora::game::level {

void PauseKey::update() {
  const auto* input = world().service<engine::platform::Input>();
  LevelRunManager* r = run.get();
  if (!r) return;
  if (auto* button = pauseButton.get(); button && button->activeSelf() != r->isPausable())
    button->setActive(r->isPausable());
  // Keys under an ad are the ad's: a P there neither pauses nor resumes the run behind it.
  if (!input || engine::ads::adOnScreen(world())) {
    wasRunning_ = wasPaused_ = false;
    return;
  }
  // Only a level that was already running when the frame began: the Escape that just closed a
  // panel (the pause panel's own resume among them) is not a new pause.
  if (r->isPausable() && wasRunning_) {
    const auto* platform = world().service<engine::platform::Platform>();
    const bool escapeIsOurs = !platform || !platform->isAndroid();
    if (input->getKeyDown("p") || (escapeIsOurs && input->getKeyDown("escape"))) r->PauseButton(pausePanel.get());
  } else if (r->isPaused() && wasPaused_ && input->getKeyDown("p")) {
    // P toggles, as Escape does through the pause panel's resume button; only a pause that was
    // already up when the frame began, so the P that paused does not resume at once.
    r->ResumeButton(pausePanel.get());
  }
  wasRunning_ = r->isPausable();
  wasPaused_ = r->isPaused();
}

}  // namespace velmora::game::level
