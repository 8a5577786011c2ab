#pragma once
// One stunt level's record in the scene: where the car starts, the respawn path, the intro and
// finish camera poses, and the time limit. Only the played level's object is active.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace velmora::game::level {

class LevelDataScript : public engine::core::Component {
  VELMORA_COMPONENT(LevelDataScript)

 public:
  engine::core::Ref<engine::core::GameObject> finishCameraTargetPosition;  // camera pose when won
  engine::core::Ref<engine::core::GameObject> checkpoints;  // parent of the respawn path
  engine::core::Ref<engine::core::GameObject> spawnPoint;   // where the car is created
  std::vector<engine::core::Ref<engine::core::GameObject>> CheckPointsArea;
  engine::core::Ref<engine::core::GameObject> CameraPosition;  // intro view; hidden when it ends
  float LevelTimer = 120.0f;                                   // seconds
  // Not part of the level record proper: the line the autopilot drives (the checkpoints when unset).
  engine::core::Ref<engine::core::GameObject> autopilotPath;
  float autopilotSpeedKmh = 120.0f;

  VELMORA_FIELDS(finishCameraTargetPosition, checkpoints, spawnPoint, CheckPointsArea, CameraPosition, LevelTimer)
};

}  // namespace velmora::game::level
