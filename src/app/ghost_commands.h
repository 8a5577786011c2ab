#pragma once
// Ghosts from the command line, headless on a scratch store:
//   velmora --verify-ghost FILE     drives the ghost's inputs again and prints the time they make,
//                                   which proves the record (exit 0), or says how it differs (1);
//                                   a file that is no sound ghost is refused (2).
//   velmora --make-ghost MODE:LEVEL:CAR FILE   the autopilot drives the level (MODE stunt or race)
//                                   and its run's ghost is written to FILE, as a player's best is.
#include <filesystem>
#include <iosfwd>
#include <string>

#include "app/game_app.h"

namespace velmora::app {

int verifyGhost(const AppOptions& options, const std::filesystem::path& file, std::ostream& out);
int makeAutopilotGhost(const AppOptions& options, const std::string& what, const std::filesystem::path& file,
                       std::ostream& out);

}  // namespace velmora::app
