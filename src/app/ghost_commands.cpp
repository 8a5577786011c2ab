#include "app/ghost_commands.h"

#include <memory>
#include <optional>
#include <ostream>
#include <sstream>

#include <spdlog/fmt/fmt.h>

#include "app/scratch_session.h"
#include "engine/vehicle/autopilot.h"
#include "game/level/records/ghost_file.h"
#include "game/level/records/ghost_run.h"
#include "game/level/run/ingame_manager.h"
#include "game/race/race_mode_igm.h"
#include "game/state/game_manager.h"
#include "game/state/prefs.h"
#include "game/state/records.h"

namespace velmora::app {

namespace {

using game::level::Ghost;
using game::level::LevelRunManager;
using game::state::Mode;

// The longest a level takes: its limit is at most 900 s, and a player may buy a few minutes more.
constexpr double kMaxRunSeconds = 1200.0;
// Frames a scene takes to load and place the car.
constexpr int kLoadFrames = 10;

struct Drive {
  Mode mode = Mode::Stunts;
  int level = 1;
  int car = 0;
  std::shared_ptr<const Ghost> replay;  // empty: the autopilot drives
};

struct Outcome {
  std::string problem;  // why the run could not be driven as asked; empty when it was
  int centis = 0;       // the won run's time, 0 when not won
  std::filesystem::path savedGhost;
};

LevelRunManager* managerOf(Mode mode) {
  if (mode == Mode::Racing) return game::race::RaceModeIGM::instance.get();
  return game::level::IngameManager::instance.get();
}

// The level run the game itself plays, on the headless clock of one physics step a frame: the
// same path that made the ghost of a scripted or autopilot run.
Outcome drive(Session& session, const Drive& d) {
  Outcome out;
  engine::store::Store* store = session.app().store();
  if (store) {
    store->setInt("CurrentLevel", d.level);
    store->setInt("SelectedVehicle", d.car);
    store->setInt("tutoshow", 1);  // the tutorial would hold the car at the start
  }
  auto& world = session.app().world();
  game::level::GhostReplay::pending = d.replay;
  world.loadScene(d.mode == Mode::Racing ? "SecondMode" : "Game");
  LevelRunManager* m = nullptr;
  for (int f = 0; f < kLoadFrames && !((m = managerOf(d.mode)) && m->Player); ++f) session.frames(1);
  game::level::GhostReplay::pending.reset();
  if (!m || !m->Player) {
    out.problem = "the level did not start";
    return out;
  }
  if (auto* gm = game::state::GameManager::instance.get()) gm->currentMode = d.mode;
  if (d.mode == Mode::Stunts) {
    // The stunt's driving begins at the skip button: where the ghost says, or now.
    if (d.replay) {
      while (m->stepsSincePlaced() < d.replay->driveStartStep) session.frames(1);
      if (m->stepsSincePlaced() != d.replay->driveStartStep) {
        out.problem = fmt::format("driving began at step {} of the ghost, the level is at step {} when it can begin",
                                  d.replay->driveStartStep, m->stepsSincePlaced());
        return out;
      }
    }
    m->SkipBtn();
  }
  if (!d.replay) engine::vehicle::setAutopilot(world, true);
  const int frames = engine::core::Time::headlessFrames(kMaxRunSeconds);
  for (int f = 0; f < frames && m->lastRecord.centis == 0; ++f) {
    session.frames(1);
    if (m->wonStep() < 0 && m->GameFinished) break;            // lost: the race was taken
    if (!m->useTimer && !m->GameFinished && m->driveStartStep() >= 0) break;  // timed out or out of lives
    if (d.replay && m->wonStep() < 0 && m->stepsSincePlaced() > d.replay->finishStep + 50) break;
  }
  if (!d.replay) engine::vehicle::setAutopilot(world, false);
  out.centis = m->lastRecord.centis;
  if (out.centis == 0) out.problem = m->wonStep() >= 0 ? "the level was won but not completed" : "the level was not won";
  out.savedGhost = game::level::ghostPath(game::state::Prefs::SaveFolder(), d.mode, d.level);
  return out;
}

const char* modeWord(Mode mode) { return mode == Mode::Racing ? "race" : "stunt"; }

}  // namespace

int verifyGhost(const AppOptions& options, const std::filesystem::path& file, std::ostream& out) {
  game::level::GhostRead read = game::level::readGhostFile(file);
  if (!read.ghost) {
    out << "velmora: not a ghost this game can prove: " << read.error << "\n";
    return 2;
  }
  auto ghost = std::make_shared<const Ghost>(std::move(*read.ghost));
  int code = 1;
  inScratchSession(options, out, [&](Session& session, const AppOptions&) {
    const Outcome o = drive(session, {ghost->mode, ghost->level, ghost->car, ghost});
    const std::string recorded = game::state::formatRaceTime(ghost->timeCentis());
    const std::string head = fmt::format("{} level {}, car {}: ", modeWord(ghost->mode), ghost->level, ghost->car);
    if (!o.problem.empty()) {
      out << head << "not proven: " << o.problem << " (recorded " << recorded << ")\n";
    } else if (o.centis == ghost->timeCentis()) {
      out << head << game::state::formatRaceTime(o.centis) << ", as recorded: proven\n";
      code = 0;
    } else {
      out << head << game::state::formatRaceTime(o.centis) << ", recorded " << recorded << ": not proven\n";
    }
    return code == 0;
  });
  return code;
}

int makeAutopilotGhost(const AppOptions& options, const std::string& what, const std::filesystem::path& file,
                       std::ostream& out) {
  std::istringstream words(what);
  std::string modeText, levelText, carText;
  std::getline(words, modeText, ':');
  std::getline(words, levelText, ':');
  std::getline(words, carText, ':');
  Drive d;
  d.mode = modeText == "race" ? Mode::Racing : Mode::Stunts;
  try {
    d.level = std::stoi(levelText);
    d.car = std::stoi(carText);
  } catch (const std::exception&) {
    d.level = -1;
  }
  if ((modeText != "stunt" && modeText != "race") || d.level < 1 || d.level > 99 || d.car < 0 ||
      d.car >= game::state::keys::kCarCount) {
    out << "velmora: --make-ghost expects MODE:LEVEL:CAR (stunt or race, a level from 1, a car 0-17), found " << what
        << "\n";
    return 2;
  }
  int code = 1;
  inScratchSession(options, out, [&](Session& session, const AppOptions&) {
    const Outcome o = drive(session, d);
    if (!o.problem.empty()) {
      out << fmt::format("{} level {}, car {}: no ghost: {}\n", modeWord(d.mode), d.level, d.car, o.problem);
      return false;
    }
    std::error_code ec;
    std::filesystem::copy_file(o.savedGhost, file, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
      out << "velmora: the ghost could not be written to " << file.string() << ": " << ec.message() << "\n";
      return false;
    }
    out << fmt::format("{} level {}, car {}: {}\n", modeWord(d.mode), d.level, d.car, game::state::formatRaceTime(o.centis));
    code = 0;
    return true;
  });
  return code;
}

}  // namespace velmora::app
