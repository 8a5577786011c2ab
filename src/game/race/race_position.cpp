/*
 * Ranks the player by comparing distances along one road line, built on the first update that
 * finds a played level's path and then kept.
 */
#include "game/race/race_position.h"

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/race/race_mode_igm.h"

namespace velmora::game::race {

std::string RacePosition::reading(int place, int cars) { return std::to_string(place) + "/" + std::to_string(cars); }

void RacePosition::update() {
  RaceModeIGM* m = run.get();
  core::GameObject* player = m ? m->Player.get() : nullptr;
  auto* text = gameObject().getComponent<engine::ui::Text>();
  if (!m || !player || !text || m->GameFinished) return;
  if (road_.empty()) {
    if (LevelDataRaceModeScript* data = m->playedLevel())
      if (core::GameObject* path = data->autopilotPath.get())
        road_ = engine::vehicle::RoadLine(engine::vehicle::linePoints(*path));
    if (road_.empty()) return;
  }
  const float mine = road_.distanceAlong(player->transform().position());
  int ahead = 0, cars = 1;
  for (const core::Ref<core::GameObject>& car : m->AICar) {
    // An opponent that failed to spawn leaves an empty entry, which counts neither as ahead nor in
    // the total.
    if (!car) continue;
    ++cars;
    // Strictly further, so a tie favours the player: at 100, with opponents at 120 and 100, the
    // text reads 2/3.
    if (road_.distanceAlong(car->transform().position()) > mine) ++ahead;
  }
  place_ = ahead + 1;
  text->text = reading(place_, cars);
}

}  // namespace velmora::game::race
