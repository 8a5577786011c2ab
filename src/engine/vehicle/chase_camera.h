#pragma once
// The chase camera: follows a target from behind and above, turning with the target's heading
// and smoothing height, so bumps under the car do not shake the view. Attached to a mount (the
// stunt intro's flying camera) it takes the mount's pose instead.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace velmora::engine::vehicle {

class ChaseCamera : public core::Component {
  VELMORA_COMPONENT(ChaseCamera)
 public:
  ChaseCamera() = default;

  core::GameObject* target() const { return target_.get(); }
  void setTarget(core::GameObject* target);  // also jumps straight behind it
  float distance = 6.0f;                     // metres behind the target
  float height = 2.5f;                       // metres above it
  float lookHeightMetres = 1.0f;             // the point looked at, above the target's origin
  float lookAheadMetres = 0.0f;              // and this far ahead of it along the heading, to show the road
  // Plus the road the target covers in this many seconds (at most maxLookAheadMetres in all), so
  // at speed the view pitches up to where the car will be, not where it is.
  float lookAheadSeconds = 0.0f;
  float maxLookAheadMetres = 40.0f;
  // A target that moves further than this in one frame was put somewhere (a respawn): the camera
  // starts again straight behind it instead of swinging round.
  float jumpMetres = 15.0f;
  float followPerSecond = 4.0f;  // how fast position and heading close the gap (1/e time)
  float heightPerSecond = 1.5f;  // slower, so bumps are smoothed out

  void attach(core::GameObject& mount);  // take the mount's pose every frame
  void detach();                         // back to following the target, straight behind it
  bool attached() const { return static_cast<bool>(mount_); }
  void placeAt(glm::vec3 position);  // jump there now; following goes on from it

  VELMORA_FIELDS(target_, distance, height)

 protected:
  void lateUpdate() override;

 private:
  void snapBehindTarget();

  core::Ref<core::GameObject> target_;
  core::Ref<core::GameObject> mount_;
  float headingDegrees_ = 0.0f;
  float smoothedY_ = 0.0f;
  float speed_ = 0.0f;  // the target's, smoothed
  glm::vec3 lastTargetPosition_{0.0f};
  bool hasState_ = false;
};

}  // namespace velmora::engine::vehicle
