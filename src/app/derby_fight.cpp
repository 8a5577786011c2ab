/*
 * Plays one derby arena from scene load to result and sums it up in a DerbyFight. The level and
 * car go into the store and the seed into the world before the scene loads; then the race is
 * started on the mode object and the autopilot takes over. Frames are stepped one by one so that
 * each car can be sampled while it still exists, and the totals are read from the mode after the
 * last frame.
 */
#include "app/derby_fight.h"

#include <optional>
#include <vector>

#include "engine/vehicle/autopilot.h"
#include "game/derby/ai_derby_script.h"
#include "game/derby/derby_car_parts.h"
#include "game/derby/derby_mode_igm.h"
#include "game/derby/player_derby_script.h"
#include "game/level/data/derby_level_data.h"
#include "game/scenes/derby_scene.h"
#include "game/state/game_manager.h"

namespace velmora::app {

namespace {

namespace derby = game::derby;
using Form = derby::aiDerbyScript::Form;

// The countdown, the longest time limit and the complete panel's wait, with room to spare.
constexpr double kMaxRunSeconds = 920.0;
constexpr int kStartTheRaceFrames = 2;
}  // namespace

const char* outcomeText(DerbyFight::Outcome o) {
  switch (o) {
    case DerbyFight::Outcome::Won:
      return "won";
    case DerbyFight::Outcome::Lost:
      return "lost";
    case DerbyFight::Outcome::TimedOut:
      return "time out";
    case DerbyFight::Outcome::NotStarted:
      break;
  }
  return "not started";
}

DerbyFight fightDerby(Session& session, int level, int car, std::uint64_t seed) {
  engine::store::Store* store = session.app().store();
  if (store) {
    store->setInt("CurrentLevel", level);
    store->setInt("SelectedVehicle", car);
  }
  auto& world = session.app().world();
  // Each run draws from its seed (the physics of the runs before still differ a little).
  world.random().setSeed(seed);
  world.loadScene(game::scenes::kDerbyScene);
  session.frames(kStartTheRaceFrames);
  DerbyFight r;
  auto* m = derby::DerbyModeIGM::instance.get();
  // Without a mode object the result keeps its defaults, so it reads as not started and wonInTime
  // is false.
  if (!m) return r;
  if (auto* gm = game::state::GameManager::instance.get()) gm->currentMode = game::state::Mode::Derby;
  // The starting popup's plain start: no video, the one rocket the run begins with.
  engine::core::setActive(m->startingPopup, false);
  m->startTheRace();
  engine::vehicle::setAutopilot(world, true);

  std::vector<engine::core::Ref<engine::core::GameObject>> cars(m->AICar.begin(), m->AICar.end());
  // The player goes in last, so its rightings count too, while wrecks are taken only from cars
  // with an aiDerbyScript.
  cars.push_back(m->Player);
  std::vector<std::optional<Form>> wrecked(cars.size());
  std::vector<int> righted(cars.size(), 0);
  r.opponents = static_cast<int>(m->AICar.size());
  const int frames = engine::core::Time::headlessFrames(kMaxRunSeconds);
  for (int f = 0; f < frames && !m->GameFinished; ++f) {
    session.frames(1);
    for (std::size_t i = 0; i < cars.size(); ++i) {
      if (!cars[i]) continue;
      auto* script = cars[i]->getComponent<derby::aiDerbyScript>();
      // Kept outside the car, so a wreck still counts once the object is gone, and each car counts
      // at most once.
      if (script && script->wreckedBy()) wrecked[i] = script->wreckedBy();
      // The latest figure replaces the one before; adding it every frame would count the same
      // righting again.
      if (auto* up = cars[i]->getComponent<derby::RightingTippedCar>()) righted[i] = up->timesRighted;
    }
    if (m->startGame && !m->useTimer && !m->GameFinished) break;  // timed out: the game froze
  }
  for (const auto& w : wrecked) {
    if (!w) continue;
    if (*w == Form::C)
      ++r.byFall;
    else if (*w == Form::D)
      ++r.byRocket;
    else
      ++r.byRam;
  }
  for (int n : righted) r.righted += n;
  if (const auto* data = m->playedLevel()) r.limit = data->LevelTimer;
  // The timer holds the time left: a limit of 120 with 45 left gives 75 seconds used.
  r.seconds = r.limit - m->timer;
  // A started race with neither result counts as timed out, whether its clock ran out or the frame
  // budget did.
  if (m->outcome() == game::level::RunOutcome::Won)
    r.outcome = DerbyFight::Outcome::Won;
  else if (m->outcome() == game::level::RunOutcome::Lost)
    r.outcome = DerbyFight::Outcome::Lost;
  else if (m->startGame)
    r.outcome = DerbyFight::Outcome::TimedOut;
  const auto* player = m->Player.get();
  const auto* script = player ? player->getComponent<derby::PlayerDerbyScript>() : nullptr;
  r.health = script && !script->vehicleDestroyed ? script->Health : 0;
  r.chancesUsed = derby::DerbyModeIGM::kChances - m->TotalChancesleft;
  engine::vehicle::setAutopilot(world, false);
  return r;
}

}  // namespace velmora::app
