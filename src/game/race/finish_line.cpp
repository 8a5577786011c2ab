#include "game/race/finish_line.h"

namespace velmora::game::race {

void FinishLine::onTriggerEnter(engine::core::GameObject& other) {
  RaceRun* run = GameMAnager.get();
  if (other.compareTag("Player")) {
    if (run) run->CheckPosition(position, 0, &other);
  } else if (other.compareTag("opponent")) {
    // Counted every time: an opponent that rolls back over the line and in again counts twice.
    if (run) run->CheckPosition(position, 1, &other);
    ++position;
  }
}

}  // namespace velmora::game::race
