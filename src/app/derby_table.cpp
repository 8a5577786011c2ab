/*
 * Fights a list of level and car pairs one after another in a single scratch session and prints a
 * table row for each. For every pair, fight() stores the choice, reseeds the world and loads the
 * derby scene, then starts the race and lets the autopilot drive. It steps frame by frame until
 * the mode finishes, the time runs out or the frame budget is spent, and reads the result from the
 * mode and the player's car.
 */
#include "app/derby_table.h"

#include <optional>
#include <ostream>
#include <vector>

#include <spdlog/fmt/fmt.h>

#include "app/scratch_session.h"
#include "engine/vehicle/autopilot.h"
#include "game/derby/ai_derby_script.h"
#include "game/derby/derby_mode_igm.h"
#include "game/derby/player_derby_script.h"
#include "game/level/data/derby_level_data.h"
#include "game/scenes/derby_scene.h"
#include "game/state/game_manager.h"

namespace velmora::app {

namespace {

namespace derby = game::derby;
using Form = derby::aiDerbyScript::Form;

struct Run {
  int level, car;
};

// NotStarted is the default and stays when the scene has no derby mode or the game never got
// going, so such a run counts as failed.
enum class Outcome { NotStarted, Won, Lost, TimedOut };

struct Result {
  Outcome outcome = Outcome::NotStarted;
  double seconds = 0.0;  // of the time limit, from the end of the countdown
  double limit = 0.0;
  int byRam = 0, byRocket = 0, byFall = 0;
  int opponents = 0;
  int health = 0;
  int chancesUsed = 0;
};

// The countdown, the longest time limit and the complete panel's wait, with room to spare.
constexpr double kMaxRunSeconds = 920.0;
constexpr int kStartTheRaceFrames = 2;
// Car 0, the car every player starts with, proves the first arenas.
constexpr int kCar0LastLevel = 3;

const char* outcomeText(Outcome o) {
  switch (o) {
    case Outcome::Won: return "won";
    case Outcome::Lost: return "lost";
    case Outcome::TimedOut: return "time out";
    case Outcome::NotStarted: break;
  }
  return "not started";
}

Result fight(Session& session, const Run& run) {
  engine::store::Store* store = session.app().store();
  if (store) {
    store->setInt("CurrentLevel", run.level);
    store->setInt("SelectedVehicle", run.car);
  }
  auto& world = session.app().world();
  // Each run draws from the same seed (the physics of the runs before still differ a little).
  world.random().setSeed(session.options().seed);
  world.loadScene(game::scenes::kDerbyScene);
  // The new scene gets these frames before its mode object is looked up and the race is started.
  session.frames(kStartTheRaceFrames);
  Result r;
  auto* m = derby::DerbyModeIGM::instance.get();
  if (!m) return r;
  if (auto* gm = game::state::GameManager::instance.get()) gm->currentMode = game::state::Mode::Derby;
  // The starting popup's plain start: no video, the one rocket the run begins with.
  engine::core::setActive(m->startingPopup, false);
  m->startTheRace();
  engine::vehicle::setAutopilot(world, true);

  // A copy, because the mode's own list is what tells a win below by being empty. The copy keeps
  // its size and order, so an index in it always matches the same entry of `wrecked`.
  std::vector<engine::core::Ref<engine::core::GameObject>> cars(m->AICar.begin(), m->AICar.end());
  std::vector<std::optional<Form>> wrecked(cars.size());
  r.opponents = static_cast<int>(cars.size());
  const int frames = engine::core::Time::headlessFrames(kMaxRunSeconds);
  for (int f = 0; f < frames && !m->GameFinished; ++f) {
    session.frames(1);
    for (std::size_t i = 0; i < cars.size(); ++i) {
      auto* script = cars[i] ? cars[i]->getComponent<derby::aiDerbyScript>() : nullptr;
      // Noted after every frame, since a car that is gone can no longer be asked; the last cause
      // seen then stays.
      if (script && script->wreckedBy()) wrecked[i] = script->wreckedBy();
    }
    if (m->startGame && !m->useTimer && !m->GameFinished) break;  // timed out: the game froze
  }
  // An opponent with no noted cause is left out, so the three counts can add up to less than the
  // number of opponents.
  for (const auto& w : wrecked) {
    if (!w) continue;
    // Forms C and D have their own columns; every other form counts as a ram.
    if (*w == Form::C) ++r.byFall;
    else if (*w == Form::D) ++r.byRocket;
    else ++r.byRam;
  }
  if (const auto* data = m->playedLevel()) r.limit = data->LevelTimer;
  // The mode's timer holds what is left: with a limit of 120 and 45 on the timer, 75 seconds were
  // used.
  r.seconds = r.limit - m->timer;
  // A finished game with no opponent left in the list is won, and one with some left is lost. A
  // started game that did not finish counts as timed out, also when only the frame budget ended
  // it.
  if (m->GameFinished) r.outcome = m->AICar.empty() ? Outcome::Won : Outcome::Lost;
  else if (m->startGame) r.outcome = Outcome::TimedOut;
  const auto* player = m->Player.get();
  const auto* script = player ? player->getComponent<derby::PlayerDerbyScript>() : nullptr;
  // A missing or destroyed car reports 0, whatever its Health field still holds.
  r.health = script && !script->vehicleDestroyed ? script->Health : 0;
  r.chancesUsed = derby::DerbyModeIGM::kChances - m->TotalChancesleft;
  // The next run uses the same world, so the autopilot is switched off again before the next scene
  // loads.
  engine::vehicle::setAutopilot(world, false);
  return r;
}

}  // namespace

bool runDerbyTable(const AppOptions& options, std::ostream& out) {
  return inScratchSession(options, out, [&out](Session& session, const AppOptions& o) {
    std::vector<Run> runs;
    // Car 10 takes every arena first, then car 0 the first few: with 12 arenas that makes 12 + 3 =
    // 15 runs.
    for (int level = 1; level <= game::level::derbyLevelCount(o.assetsDir); ++level) runs.push_back({level, 10});
    for (int level = 1; level <= kCar0LastLevel; ++level) runs.push_back({level, 0});
    out << fmt::format("{} runs: the derby autopilot with car 10 on every arena, car 0 on arenas 1-{}\n", runs.size(),
                       kCar0LastLevel);
    out << "level  car  result       time used  limit  opponents  by ram  by rocket  by fall  health left  chances used\n";
    int failed = 0;
    for (const Run& run : runs) {
      const Result r = fight(session, run);
      const bool ok = r.outcome == Outcome::Won && r.seconds <= r.limit;
      failed += ok ? 0 : 1;
      out << fmt::format("{:5}  {:3}  {:11}  {:8.1f}s  {:4.0f}s  {:9}  {:6}  {:9}  {:7}  {:11}  {:12}\n", run.level, run.car,
                         outcomeText(r.outcome), r.seconds, r.limit, r.opponents, r.byRam, r.byRocket, r.byFall, r.health,
                         r.chancesUsed);
      // Flushed row by row, so finished runs can be read while a long one is still going.
      out.flush();
    }
    out << (failed == 0 ? fmt::format("all {} arenas won in time\n", runs.size())
                        : fmt::format("{} of {} runs were not won in time\n", failed, runs.size()));
    return failed == 0;
  });
}

}  // namespace velmora::app
