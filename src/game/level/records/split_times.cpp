/*
 * Times the player at checkpoints and shows the gap to the best run for kShownSeconds. begin
 * supplies the best run's splits and the starting step, and reached measures from there, so begin
 * comes first. A checkpoint the best run lacks is still recorded, without a callout.
 */
#include "game/level/records/split_times.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/state/palette.h"
#include "game/state/records.h"

namespace velmora::game::level {

void SplitTimes::awake() {
  if (!instance) instance = this;
  if (auto* t = text.get()) t->gameObject().setActive(false);
}

void SplitTimes::begin(std::vector<GhostSplit> best, std::int64_t driveStartFixedStep) {
  best_ = std::move(best);
  splits_.clear();
  start_ = driveStartFixedStep;
}

void SplitTimes::reached(int checkpoint) {
  if (start_ < 0) return;
  const int step = static_cast<int>(world().time().fixedStepCount - start_);
  splits_.push_back({checkpoint, step});
  // The best run's first pass of the same checkpoint.
  const auto it =
      std::find_if(best_.begin(), best_.end(), [&](const GhostSplit& s) { return s.checkpoint == checkpoint; });
  auto* t = text.get();
  if (it == best_.end() || !t) return;
  // A step is 2 centiseconds: step 340 against the best run's 355 gives -30, shown as ahead by 0.3
  // s. A tie counts as ahead.
  const int centis = 2 * (step - it->step);
  const bool ahead = centis <= 0;
  t->text = std::string(ahead ? "AHEAD " : "BEHIND ") + state::formatTimeDelta(centis);
  t->color = ahead ? state::palette().good : state::palette().bad;
  t->gameObject().setActive(true);
  engine::core::Ref<engine::ui::Text> shown(t);
  invoke("HideSplit", kShownSeconds, [shown] {
    if (auto* s = shown.get()) s->gameObject().setActive(false);
  });
}

}  // namespace velmora::game::level
