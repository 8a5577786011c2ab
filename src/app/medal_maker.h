#pragma once
// `velmora --make-medals`: drives every stunt and race level with the bots and writes each
// level's gold, silver and bronze times into its level file ("medals"). Gold is near the
// autopilot's best time over every car; bronze is what a novice on the keys makes in car 0;
// silver halfway. Run it again whenever the handling or a level changes.
#include <iosfwd>

#include "app/game_app.h"

namespace velmora::app {

bool makeMedals(const AppOptions& options, std::ostream& out);

}  // namespace velmora::app
