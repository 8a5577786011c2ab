#include "game/race/finish_line.h"

#include "game/state/layers.h"

namespace velmora::game::race {

void FinishLine::onTriggerEnter(engine::core::GameObject& other) {
  RaceRun* run = GameMAnager.get();
  if (other.compareTag(state::tags::kPlayer)) {
    if (run) run->CheckPosition(position, 0, &other);
  } else if (other.compareTag(state::tags::kOpponent)) {
    // Counted every time: an opponent that rolls back over the line and in again counts twice.
    if (run) run->CheckPosition(position, 1, &other);
    ++position;
  }
}

}  // namespace velmora::game::race
