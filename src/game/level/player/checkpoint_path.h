#pragma once
// What the stunt and race player cars share about their respawn path: the checkpoints under the
// level's `checkpoints` parent, the coin that captures one of them, and putting the car back on one.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/vehicle/chase_camera.h"

namespace velmora::game::level {

using CheckpointPath = std::vector<engine::core::Ref<engine::core::GameObject>>;

// Every active descendant of `group` at any depth, parents before children, siblings in order,
// the group itself left out; empty without a group.
CheckpointPath checkpointPath(engine::core::GameObject* group);

// A coin was driven through: its sound, the checkpoint it stands for becomes `reset` (a number
// outside the path is logged and changes nothing), the coin goes and the HUD counts it.
void pickUpCoin(engine::core::GameObject& coin, const CheckpointPath& path,
                engine::core::Ref<engine::core::GameObject>& reset);

// The car stands still on `point` with the point's own heading, the camera beside it; a computer
// driver at the wheel (the autopilot) picks its line up again at the nearest point ahead (its
// line carries more points than the checkpoints: the arcs of the turns).
void placeAtCheckpoint(engine::core::GameObject& car, const engine::core::GameObject& point,
                       engine::vehicle::ChaseCamera* camera);

}  // namespace velmora::game::level
