#pragma once
// A trigger zone of a level that gives the chase camera another height or distance where a
// section of track needs another view; the values stay until another zone or the view button.
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace velmora::game::level {

class CameraAngleChange : public engine::core::Component {
  VELMORA_COMPONENT(CameraAngleChange)

 public:
  float camAngle = 0.0f;        // chase-camera height to set, metres
  float camDistance = 0.0f;     // chase-camera distance to set, metres
  bool changeHeight = false;    // apply camAngle
  bool changeDistance = false;  // apply camDistance

  VELMORA_FIELDS(camAngle, camDistance, changeHeight, changeDistance)

  void onTriggerEnter(engine::core::GameObject& other) override;
};

}  // namespace velmora::game::level
