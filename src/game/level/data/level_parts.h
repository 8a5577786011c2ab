#pragma once
// Private to the level loaders: the parts every mode's level file shares (poses, boxes, zones,
// track pieces), read with the same checks and messages as the stunt files.
#include <vector>

#include "game/level/data/json_reader.h"
#include "game/level/data/level_data.h"
#include "game/state/medal_times.h"

namespace velmora::game::level::detail {

inline constexpr double kLevelWorldLimitMetres = 5000.0;  // the reach of every level position

Pose readPose(const Node& n);
Box readBox(const Node& n);   // position, rotation, size; other keys left to the caller
Box readZone(const Node& n);  // a box with nothing else
Piece readPiece(const Node& n);
// The "checkpoints" list (at least one) and the optional "coins", each coin capturing one of them.
// The optional "medals": gold, silver and bronze times in seconds, each no faster than the one before.
state::MedalTimes readMedals(const Node& n);
void readCheckpointsAndCoins(const Node& root, std::vector<Pose>& checkpoints, std::vector<Coin>& coins);

}  // namespace velmora::game::level::detail
