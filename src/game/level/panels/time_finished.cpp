#include "game/level/panels/time_finished.h"

#include <string>

#include "engine/ads/ad_networks.h"

namespace velmora::game::level {

namespace core = engine::core;

void TimeFinished::show() {
  if (auto* t = txtCountDown.get()) t->text = std::to_string(currentTime);
}

void TimeFinished::CallStart() {
  // A panel opened again (the next time-out) counts from the top, not from where it stopped.
  stopSequence(running_);
  currentTime = maxTime;
  show();
  if (auto* b = btnCancel.get()) b->setActive(false);
  running_ = startSequence(countDown());
}

core::Sequence TimeFinished::countDown() {
  // The count is meant to be seen: it begins once no ad is on screen.
  co_await engine::ads::waitWhileAdOnScreen(world());
  // Real time: the run is frozen (time scale 0) while this panel shows.
  while (currentTime > 0) {
    co_await core::waitRealtime(1.0f);
    --currentTime;
    show();
  }
  if (auto* b = btnCancel.get()) b->setActive(true);
}

}  // namespace velmora::game::level
