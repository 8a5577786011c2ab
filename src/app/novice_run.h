#pragma once
// The novice bot (a new player on the keys: accelerate held all the time, never braking, full
// left / straight / full right toward the road's middle, late) over one level: the standard the
// first levels are held to, and the pace a medal's easiest time can be set from.
#include <iosfwd>
#include <string>

#include "app/script.h"
#include "engine/core/game_object.h"

namespace velmora::app {

enum class LevelMode { Stunt, Race };

struct NoviceRun {
  bool finished = false;  // over the finish within the level's lives and limit
  bool won = false;       // a race: first over the line; a stunt level: as finished
  double seconds = 0.0;   // from SKIP (stunt) or the green light (race) to the finish
  int livesUsed = 0;
  int coins = 0;  // picked up on the way (stunt levels)
};

// Runs the novice bot on level `level` of `mode` with car `car`, on the session's store.
NoviceRun runNoviceBot(Session& session, LevelMode mode, int level, int car);

// Hands the player's car of the level played now to the novice bot, or takes it back (the
// `novice on|off` script command); false when no level is played.
bool setNoviceBot(engine::core::GameObject& player, bool on);

// `--novice-bot MODE:LEVEL:CAR` (e.g. stunt:1:0, race:1:0): one run on a scratch store, one line
// out; false for a bad request or a run that did not finish.
bool runNoviceBotCommand(const AppOptions& options, const std::string& request, std::ostream& out);

}  // namespace velmora::app
