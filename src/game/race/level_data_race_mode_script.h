#pragma once
// One race level's record in the scene: the start grid (the player, then each opponent), the
// player's checkpoints, the opponents' waypoint paths, the camera poses and the time limit. Only
// the played level's object is active; the record does nothing by itself.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "game/level/data/race_level_data.h"
#include "game/level/run/level_record.h"

namespace velmora::game::race {

class LevelDataRaceModeScript : public level::LevelRecord {
  VELMORA_COMPONENT(LevelDataRaceModeScript)

 public:
  using ObjectRef = engine::core::Ref<engine::core::GameObject>;

  ObjectRef finishCameraTargetPosition;  // camera pose after the finish
  ObjectRef checkpoints;                 // parent of the player's checkpoints
  std::vector<ObjectRef> spawnPoint;     // [0] the player; [k] opponent k-1
  int totalAICars = 0;                   // opponents in this level
  std::vector<ObjectRef> CheckPointsArea;
  ObjectRef CameraPosition;          // intro camera mount (the race shows no intro)
  std::vector<ObjectRef> waypoints;  // [k] the container whose children opponent k drives
  // Not part of the record proper: the opponents' car templates and drivers from the level's
  // file, and the line the autopilot drives for the player.
  std::vector<level::RaceOpponent> opponents;
  ObjectRef autopilotPath;

  VELMORA_FIELDS(finishCameraTargetPosition, checkpoints, spawnPoint, totalAICars, CheckPointsArea, CameraPosition,
                 LevelTimer, waypoints)
};

}  // namespace velmora::game::race
