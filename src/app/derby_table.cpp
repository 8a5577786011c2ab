#include "app/derby_table.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <spdlog/fmt/fmt.h>

#include "app/scratch_session.h"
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

struct Run {
  int level, car;
};

enum class Outcome { NotStarted, Won, Lost, TimedOut };

struct Result {
  Outcome outcome = Outcome::NotStarted;
  double seconds = 0.0;  // of the time limit, from the end of the countdown
  double limit = 0.0;
  int byRam = 0, byRocket = 0, byFall = 0;
  int opponents = 0;
  int health = 0;
  int chancesUsed = 0;
  int righted = 0;  // times a tipped car, the player's or an opponent's, was put back on its wheels
};

// The countdown, the longest time limit and the complete panel's wait, with room to spare.
constexpr double kMaxRunSeconds = 920.0;
constexpr int kStartTheRaceFrames = 2;
// Car 0, the car every player starts with, proves the first arenas.
constexpr int kCar0LastLevel = 3;

const char* outcomeText(Outcome o) {
  switch (o) {
    case Outcome::Won:
      return "won";
    case Outcome::Lost:
      return "lost";
    case Outcome::TimedOut:
      return "time out";
    case Outcome::NotStarted:
      break;
  }
  return "not started";
}

Result fight(Session& session, const Run& run, std::uint64_t seed) {
  engine::store::Store* store = session.app().store();
  if (store) {
    store->setInt("CurrentLevel", run.level);
    store->setInt("SelectedVehicle", run.car);
  }
  auto& world = session.app().world();
  // Each run draws from its seed (the physics of the runs before still differ a little).
  world.random().setSeed(seed);
  world.loadScene(game::scenes::kDerbyScene);
  session.frames(kStartTheRaceFrames);
  Result r;
  auto* m = derby::DerbyModeIGM::instance.get();
  if (!m) return r;
  if (auto* gm = game::state::GameManager::instance.get()) gm->currentMode = game::state::Mode::Derby;
  // The starting popup's plain start: no video, the one rocket the run begins with.
  engine::core::setActive(m->startingPopup, false);
  m->startTheRace();
  engine::vehicle::setAutopilot(world, true);

  std::vector<engine::core::Ref<engine::core::GameObject>> cars(m->AICar.begin(), m->AICar.end());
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
      if (script && script->wreckedBy()) wrecked[i] = script->wreckedBy();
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
  r.seconds = r.limit - m->timer;
  if (m->outcome() == game::level::RunOutcome::Won)
    r.outcome = Outcome::Won;
  else if (m->outcome() == game::level::RunOutcome::Lost)
    r.outcome = Outcome::Lost;
  else if (m->startGame)
    r.outcome = Outcome::TimedOut;
  const auto* player = m->Player.get();
  const auto* script = player ? player->getComponent<derby::PlayerDerbyScript>() : nullptr;
  r.health = script && !script->vehicleDestroyed ? script->Health : 0;
  r.chancesUsed = derby::DerbyModeIGM::kChances - m->TotalChancesleft;
  engine::vehicle::setAutopilot(world, false);
  return r;
}

}  // namespace

std::optional<std::vector<std::uint64_t>> parseSeedList(std::string_view text) {
  std::vector<std::uint64_t> out;
  auto number = [](std::string_view digits) -> std::optional<std::uint64_t> {
    std::uint64_t v = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return v;
  };
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    if (comma != std::string_view::npos && text.empty()) return std::nullopt;  // a trailing comma
    const std::size_t dash = item.find('-');
    const auto from = number(item.substr(0, dash));
    const auto to = dash == std::string_view::npos ? from : number(item.substr(dash + 1));
    if (!from || !to || *to < *from || *to - *from >= kMaxTableSeeds) return std::nullopt;
    for (std::uint64_t s = *from;; ++s) {
      out.push_back(s);
      if (out.size() > kMaxTableSeeds) return std::nullopt;
      if (s == *to) break;
    }
  }
  if (out.empty()) return std::nullopt;
  return out;
}

bool runDerbyTable(const AppOptions& options, const std::vector<std::uint64_t>& seeds, std::ostream& out) {
  return inScratchSession(options, out, [&](Session& session, const AppOptions& o) {
    std::vector<Run> runs;
    for (int level = 1; level <= game::level::derbyLevelCount(o.assetsDir); ++level) runs.push_back({level, 10});
    for (int level = 1; level <= kCar0LastLevel; ++level) runs.push_back({level, 0});
    const std::vector<std::uint64_t> played = seeds.empty() ? std::vector<std::uint64_t>{o.seed} : seeds;
    out << fmt::format("{} runs a seed: the derby autopilot with car 10 on every arena, car 0 on arenas 1-{}\n",
                       runs.size(), kCar0LastLevel);
    // By run, the time used on each seed, or how it was not won.
    std::vector<std::vector<std::string>> summary(runs.size());
    int failed = 0;
    for (std::uint64_t seed : played) {
      out << fmt::format("seed {}\n", seed);
      out << "level  car  result       time used  limit  opponents  by ram  by rocket  by fall  health left  chances "
             "used  righted\n";
      for (std::size_t i = 0; i < runs.size(); ++i) {
        const Run& run = runs[i];
        const Result r = fight(session, run, seed);
        const bool ok = r.outcome == Outcome::Won && r.seconds <= r.limit;
        failed += ok ? 0 : 1;
        summary[i].push_back(ok ? fmt::format("{:.0f}s", r.seconds) : std::string(outcomeText(r.outcome)));
        out << fmt::format("{:5}  {:3}  {:11}  {:8.1f}s  {:4.0f}s  {:9}  {:6}  {:9}  {:7}  {:11}  {:12}  {:7}\n",
                           run.level, run.car, outcomeText(r.outcome), r.seconds, r.limit, r.opponents, r.byRam,
                           r.byRocket, r.byFall, r.health, r.chancesUsed, r.righted);
        out.flush();
      }
    }
    if (played.size() > 1) {
      out << "time used to win, by seed\n| level | car |";
      for (std::uint64_t seed : played) out << fmt::format(" {} |", seed);
      out << "\n| --- | --- |";
      for (std::size_t k = 0; k < played.size(); ++k) out << " --- |";
      out << "\n";
      for (std::size_t i = 0; i < runs.size(); ++i) {
        out << fmt::format("| {} | {} |", runs[i].level, runs[i].car);
        for (const std::string& cell : summary[i]) out << " " << cell << " |";
        out << "\n";
      }
    }
    const std::size_t total = runs.size() * played.size();
    out << (failed == 0 ? fmt::format("all {} runs won in time\n", total)
                        : fmt::format("{} of {} runs were not won in time\n", failed, total));
    return failed == 0;
  });
}

}  // namespace velmora::app
