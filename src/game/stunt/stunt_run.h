#pragma once
// What the stunt level's own components (the player car's contacts, the intro flight) may ask
// of the run they are in. The run that builds or spawns them hands itself over, so they never
// look a manager up.
#include "engine/core/game_object.h"
#include "engine/vehicle/chase_camera.h"

namespace velmora::game::level {

class StuntRun {
 public:
  virtual ~StuntRun() = default;
  virtual void LevelFinished() = 0;  // the car reached the finish
  virtual void SkipBtn() = 0;        // the intro is over: play starts
  // The played level's `checkpoints` parent (the respawn path), or nullptr.
  virtual engine::core::GameObject* playedCheckpoints() const = 0;
  // The camera that follows the player's car, or nullptr.
  virtual engine::vehicle::ChaseCamera* followCamera() const = 0;
};

}  // namespace velmora::game::level
