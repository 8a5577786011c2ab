#pragma once
// A key and a gamepad button that press the Button on the same object, as a click would: only
// while a person could press it (shown, interactable) and play runs (time scale above 0). The
// derby's rocket button takes F on the keyboard and Y on a pad this way.
#include <string>

#include "engine/core/component.h"

namespace velmora::engine::ui {

class ButtonKeys : public core::Component {
  VELMORA_COMPONENT(ButtonKeys)
 public:
  ButtonKeys(std::string key, std::string padButton) : key(std::move(key)), padButton(std::move(padButton)) {}
  std::string key;        // Input's key name, e.g. "f"
  std::string padButton;  // SDL's game-controller name, e.g. "y"

 protected:
  void update() override;

 private:
  bool padHeld_ = false;
};

}  // namespace velmora::engine::ui
