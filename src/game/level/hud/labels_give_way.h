#pragma once
// Keeps the floating labels under one object readable: after they are placed each frame, a
// label whose rectangle (its bar and its name) would overlap a screen area to keep clear (the
// online leaderboard) or a nearer car's label, or that would leave the screen (this object's
// rectangle), is hidden for that frame. The nearest car's label
// wins, since that is the car the player is about to meet.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace velmora::game::level {

class LabelsGiveWay : public engine::core::Component {
  VELMORA_COMPONENT(LabelsGiveWay)

 public:
  std::vector<engine::core::Ref<engine::core::GameObject>> keepClear;  // UI objects no label may cover

 protected:
  void lateUpdate() override;
};

}  // namespace velmora::game::level
