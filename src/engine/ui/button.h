#pragma once
// A pressable UI object. Each click handler is recorded under the operation it performs (and
// its argument), so the state dump can list what a button does and scripts can press by it.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace velmora::engine::ui {

class Button : public core::Component {
  VELMORA_COMPONENT(Button)
 public:
  bool interactable = true;  // false: shown but refuses clicks
  // Plays a video or spends something: the keyboard highlight lands here only when the player
  // moves it here, never as a panel's default, so a key meant for driving cannot start it.
  bool neverFirst = false;

  // Adds a handler for the operation, e.g. addOnClick("SkipBtn", fn).
  void addOnClick(std::string operation, std::function<void()> handler);
  // Adds a handler for the operation with its argument, e.g. addOnClick("ChangeCar", "3", fn).
  void addOnClick(std::string operation, std::string argument, std::function<void()> handler);
  void removeAllOnClick();

  // The recorded operations in handler order: "SkipBtn", "ChangeCar3".
  std::vector<std::string> operations() const;

  // Whether a person could press it now: active in the hierarchy, enabled and interactable.
  bool pressable() const;
  // Runs the handlers in order if pressable; returns whether they ran (a refusal is logged).
  bool click();

  void exposeFields(core::FieldSink& sink) const override;

 private:
  struct Handler {
    std::string operation;
    std::string argument;
    std::function<void()> fn;
  };
  std::vector<Handler> handlers_;
};

}  // namespace velmora::engine::ui
