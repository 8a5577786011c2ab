#pragma once
// One stunt or race level driven headless by the game's own level run, on the clock of one
// physics step a frame: by the autopilot, by the keyboard bot, or by a ghost's inputs. What the
// ghost commands and the medal maker share.
#include <filesystem>
#include <memory>
#include <string>

#include "app/script.h"
#include "game/level/records/ghost_file.h"
#include "game/state/enums.h"

namespace velmora::engine::core {
class GameObject;
}

namespace velmora::app {

enum class LevelPilot { Autopilot, Keys, Ghost };

struct LevelDrive {
  game::state::Mode mode = game::state::Mode::Stunts;  // Stunts or Racing
  int level = 1;
  int car = 0;
  LevelPilot pilot = LevelPilot::Autopilot;
  std::shared_ptr<const game::level::Ghost> ghost;  // with LevelPilot::Ghost
};

struct LevelDriveOutcome {
  std::string problem;               // why the run could not be driven or won; empty when it was won
  int centis = 0;                    // the won run's time, 0 when not won
  std::filesystem::path savedGhost;  // where the game kept the run's ghost (when it was a new best)
};

LevelDriveOutcome driveLevel(Session& session, const LevelDrive& drive);

}  // namespace velmora::app
