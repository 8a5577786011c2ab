#pragma once
// Design checks of a level that loads: the route joins up, the checkpoints and coins lie on it in
// driving order, kill zones catch every fall but no respawn point, the jumps can be cleared.
// The level checker reports these as errors; the game itself only needs a level that loads.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "game/level/data/level_data.h"

namespace velmora::game::level {

struct LevelProblem {
  std::string path;      // JSON path of the field at fault, e.g. "/checkpoints/4"
  std::string expected;  // what the level should have there
};

struct JumpFacts {
  int piece = 0;                   // index in `pieces`
  float gapMetres = 0.0f;          // measured lip to landing, horizontally
  float minSpeedKmh = 0.0f;        // slowest take-off that lands the car's rear wheels past the gap
  float landingRoomMetres = 0.0f;  // route after the gap before the next jump or the end
};

// What the route looks like when driven from the spawn point.
struct CourseFacts {
  float routeLengthMetres = 0.0f;    // along the route pieces, gaps included
  std::vector<int> checkpointPiece;  // route piece each checkpoint stands on, -1 if none
  int finishPiece = -1;              // route piece under the finish trigger, -1 if none
  std::vector<JumpFacts> jumps;
};

CourseFacts describeCourse(const LevelData& level);
std::vector<LevelProblem> reviewLevel(const LevelData& level);

// Take-off speed, km/h, for a car leaving a lip of `slopeDegrees` to carry `distanceMetres`
// horizontally and come down no lower than `dropMetres` below the lip (negative: landing higher).
// Returns a huge value when no speed can do it.
float clearingSpeedKmh(float slopeDegrees, float distanceMetres, float dropMetres);

}  // namespace velmora::game::level
