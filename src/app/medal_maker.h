#pragma once
// `velmora --make-medals [MODES]`: drives the levels with the bots and writes each level's gold,
// silver and bronze times into its level file ("medals"). Stunt and race: gold is near the
// autopilot's best time over every car, bronze what a novice on the keys makes in car 0. Derby:
// gold is near the derby autopilot's fastest win over the cars on fixed seeds, bronze a win in
// the arena's time limit. Silver halfway. Run it again whenever the handling or a level changes.
#include <iosfwd>
#include <optional>
#include <string_view>
#include <vector>

#include "app/game_app.h"
#include "game/state/enums.h"

namespace velmora::app {

// The modes written as "stunt", "race", "derby" or a list of them ("stunt,race"); every one of
// the three for no text; nothing for any other text.
std::optional<std::vector<game::state::Mode>> parseMedalModes(std::string_view text);

bool makeMedals(const AppOptions& options, const std::vector<game::state::Mode>& modes, std::ostream& out);

}  // namespace velmora::app
