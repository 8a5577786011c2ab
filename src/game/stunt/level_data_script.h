#pragma once
// One stunt level's record in the scene: where the car starts, the respawn path, the intro and
// finish camera poses, and the time limit. Only the played level's object is active.
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "game/level/data/level_data.h"
#include "game/level/run/level_record.h"

namespace velmora::game::level {

class LevelDataScript : public LevelRecord {
  VELMORA_COMPONENT(LevelDataScript)

 public:
  engine::core::Ref<engine::core::GameObject> finishCameraTargetPosition;  // camera pose when won
  engine::core::Ref<engine::core::GameObject> checkpoints;                 // parent of the respawn path
  engine::core::Ref<engine::core::GameObject> spawnPoint;                  // where the car is created
  std::vector<engine::core::Ref<engine::core::GameObject>> CheckPointsArea;
  engine::core::Ref<engine::core::GameObject> CameraPosition;  // intro view; hidden when it ends
  // Not part of the level record proper: the line the autopilot drives (the checkpoints when
  // unset), and the car gate the level's file declares for moving on to this level.
  engine::core::Ref<engine::core::GameObject> autopilotPath;
  float autopilotSpeedKmh = 120.0f;
  std::optional<CarGate> gate;

  VELMORA_FIELDS(finishCameraTargetPosition, checkpoints, spawnPoint, CheckPointsArea, CameraPosition, LevelTimer)
};

}  // namespace velmora::game::level
