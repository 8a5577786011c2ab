#pragma once
// Private to the level loaders: the parts that the stunt and race level files share (poses,
// boxes, zones and track pieces), read and checked one way for every mode.
#include "game/level/data/json_reader.h"
#include "game/level/data/level_data.h"

namespace velmora::game::level::detail {

Pose readPose(const Node& n);   // { "position", "rotation" }
Box readBox(const Node& n);     // position, rotation, size; other keys are the caller's
Box readZone(const Node& n);    // a box with no other keys
Piece readPiece(const Node& n); // one track piece with the size rules of its type

}  // namespace velmora::game::level::detail
