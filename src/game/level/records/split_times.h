#pragma once
// Split times: at each checkpoint the run passes (a coin taken), the HUD shows for 2 s how far
// ahead of the best run it is ("AHEAD -1.24", green) or behind ("BEHIND +0.50", red); the word
// says it as well as the colour. The run's own splits go into its ghost when it is the new best.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/run_statics.h"
#include "engine/ui/text.h"
#include "game/level/records/ghost_file.h"

namespace velmora::game::level {

class SplitTimes : public engine::core::Component {
  VELMORA_COMPONENT(SplitTimes)
 public:
  static inline engine::core::Ref<SplitTimes> instance;
  VELMORA_RUN_STATIC(instance, nullptr);

  static constexpr float kShownSeconds = 2.0f;

  engine::core::Ref<engine::ui::Text> text;  // the HUD's split line, hidden between splits

  // Driving began at this fixed step; `best` is the record run's splits (empty: none to compare).
  void begin(std::vector<GhostSplit> best, std::int64_t driveStartFixedStep);
  // A checkpoint was passed now; shows the difference when the best run passed it too.
  void reached(int checkpoint);
  const std::vector<GhostSplit>& splits() const { return splits_; }

 protected:
  void awake() override;

 private:
  std::vector<GhostSplit> best_, splits_;
  std::int64_t start_ = -1;
};

}  // namespace velmora::game::level
