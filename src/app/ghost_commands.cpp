/*
 * Two commands that each make one level drive inside a scratch session and turn its outcome into a
 * line of text and an exit status. Both refuse bad input with status 2 before a session starts.
 * After that the status stands at 1, and the session callback sets it to 0 once the drive has done
 * what was asked. One command replays a ghost and compares times; the other drives a level and
 * copies out the ghost it left.
 */
#include "app/ghost_commands.h"

#include <memory>
#include <optional>
#include <ostream>
#include <sstream>

#include <spdlog/fmt/fmt.h>

#include "app/record_drive.h"
#include "app/scratch_session.h"
#include "game/level/records/ghost_file.h"
#include "game/state/keys.h"
#include "game/state/records.h"

namespace velmora::app {

namespace {

using game::level::Ghost;
using game::state::Mode;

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
    const LevelDriveOutcome o = driveLevel(session, {ghost->mode, ghost->level, ghost->car, LevelPilot::Ghost, ghost});
    const std::string recorded = game::state::formatRaceTime(ghost->timeCentis());
    const std::string head = fmt::format("{} level {}, car {}: ", modeWord(ghost->mode), ghost->level, ghost->car);
    if (!o.problem.empty()) {
      out << head << "not proven: " << o.problem << " (recorded " << recorded << ")\n";
    } else if (o.centis == ghost->timeCentis()) {
      // The times must be equal to the hundredth: a record of 6123 replayed as 6124 goes to the
      // last branch and the status stays 1.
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
  LevelDrive d;
  // Any word but "race" becomes stunt for now; the check on modeText below refuses the wrong ones.
  d.mode = modeText == "race" ? Mode::Racing : Mode::Stunts;
  try {
    d.level = std::stoi(levelText);
    d.car = std::stoi(carText);
  } catch (const std::exception&) {
    // Text that is no number, or too big for an int, becomes level -1, which the range check below
    // refuses with the same message.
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
    const LevelDriveOutcome o = driveLevel(session, d);
    if (!o.problem.empty()) {
      out << fmt::format("{} level {}, car {}: no ghost: {}\n", modeWord(d.mode), d.level, d.car, o.problem);
      return false;
    }
    std::error_code ec;
    // Copied inside the callback, while the session that made the ghost still exists. With ec a
    // failed copy becomes a message and status 1, not an exception.
    std::filesystem::copy_file(o.savedGhost, file, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
      out << "velmora: the ghost could not be written to " << file.string() << ": " << ec.message() << "\n";
      return false;
    }
    out << fmt::format("{} level {}, car {}: {}\n", modeWord(d.mode), d.level, d.car,
                       game::state::formatRaceTime(o.centis));
    code = 0;
    return true;
  });
  return code;
}

}  // namespace velmora::app
