#pragma once
// An action of the world's key table (its keys and its pad button) that presses the Button on the
// same object, as a click would: only while a person could press it (shown, interactable) and
// play runs (time scale above 0). The derby's rocket button takes its action this way, so the
// player's rebinding of it holds for the button too.
#include <string>
#include <utility>

#include "engine/core/component.h"

namespace velmora::engine::ui {

class ButtonKeys : public core::Component {
  VELMORA_COMPONENT(ButtonKeys)
 public:
  explicit ButtonKeys(std::string actionName) : action(std::move(actionName)) {}
  std::string action;  // a name in the world's ActionMap, e.g. "rocket"

 protected:
  void update() override;
};

}  // namespace velmora::engine::ui
