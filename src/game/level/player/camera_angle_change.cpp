#include "game/level/player/camera_angle_change.h"

#include "engine/core/world.h"
#include "engine/vehicle/chase_camera.h"
#include "game/state/layers.h"

namespace velmora::game::level {

void CameraAngleChange::onTriggerEnter(engine::core::GameObject& other) {
  if (!other.compareTag(state::tags::kPlayer)) return;
  // The scene's one chase camera, whichever mode manager drives it.
  auto* cam = world().findFirst<engine::vehicle::ChaseCamera>();
  if (!cam) return;
  if (changeHeight) cam->height = camAngle;
  if (changeDistance) cam->distance = camDistance;
}

}  // namespace velmora::game::level
