#pragma once
// What the race's own components (the player's race car, the finish line) may ask of the run
// they are in. The run that spawns or builds them hands itself over, so they never look a
// manager up.
#include "engine/core/game_object.h"
#include "engine/vehicle/chase_camera.h"

namespace velmora::game::race {

class RaceRun {
 public:
  virtual ~RaceRun() = default;
  // The race is decided (won or lost): hazards and respawns no longer act.
  virtual bool raceDecided() const = 0;
  // A car entered the finish line: `PositionNo` opponents arrived before it; type 0 the player, 1 an opponent.
  virtual void CheckPosition(int PositionNo, int type, engine::core::GameObject* car) = 0;
  // The played level's `checkpoints` parent (the player's respawn path), or nullptr.
  virtual engine::core::GameObject* playedCheckpoints() const = 0;
  // The camera that follows the player's car, or nullptr.
  virtual engine::vehicle::ChaseCamera* followCamera() const = 0;
};

}  // namespace velmora::game::race
