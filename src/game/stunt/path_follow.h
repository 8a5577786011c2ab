#pragma once
// The mover of a stunt level's intro-camera mount: it flies once along a point path, then back
// toward RestartingPoint, and on reaching it hands over to play as the skip button does.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/interface_ref.h"
#include "engine/core/ref.h"
#include "game/stunt/stunt_run.h"

namespace velmora::game::level {

class pathFollow : public engine::core::Component {
  VELMORA_COMPONENT(pathFollow)

 public:
  std::vector<engine::core::Ref<engine::core::GameObject>> path;  // the points to visit, built at start
  engine::core::Ref<engine::core::GameObject> PathGroup;          // parent whose descendants are the points
  int currentPathObject = 0;                                      // index of the point being approached
  int RestartingPoint = 0;                                        // index approached after the last point
  float movingSpeed = 1.0f;                                       // metres per second
  float damping = 1.0f;                                           // turn rate factor, per second
  float DistanceFrompoint = 1.0f;                      // arrival radius, metres, measured level (height ignored)
  bool LastPoint = false;                              // the end of the path was passed
  engine::core::InterfaceRef<StuntRun> managerScript;  // receives the hand-over; set by the scene

  VELMORA_FIELDS(path, PathGroup, currentPathObject, RestartingPoint, movingSpeed, damping, DistanceFrompoint,
                 LastPoint, managerScript)

  // Builds path: every descendant of PathGroup in hierarchy order, PathGroup itself left out.
  void GetPath();
  // One frame of flight: arrival checks, the hand-over, then the move and the turn.
  void Move();

  // Extra metres of arrival radius for the hand-over at RestartingPoint.
  static constexpr float kHandOverExtraMetres = 5.0f;

 protected:
  void start() override;
  void update() override;
};

}  // namespace velmora::game::level
