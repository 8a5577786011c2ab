#pragma once
// A small named-state machine for a panel or popup ("Open", "Close", "Idle"): entering a state
// runs its callback, which usually starts the tweens that show the state.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace velmora::engine::ui {

class AnimationStates : public core::Component {
  VELMORA_COMPONENT(AnimationStates)
 public:
  // Entered each time the object becomes active (popups open by being switched on); when
  // empty, the first state added.
  std::string defaultState;

  // Adds a state; onEnter runs each time the state is played. Adding a name again replaces it.
  void addState(std::string name, std::function<void()> onEnter = {});
  bool hasState(std::string_view name) const;

  // Enters the state, restarting it if current; false (logged) for an unknown state or while
  // the object is inactive, since nothing would show it.
  bool play(std::string_view name);
  const std::string& currentState() const { return current_; }  // "" before the first play

  // Boolean parameters ("SlideDown", "BigBonusAnimation"): setting one to a value that a
  // transition waits for plays that transition's state.
  void addTransition(std::string parameter, bool value, std::string toState);
  void setBool(std::string_view parameter, bool value);
  bool getBool(std::string_view parameter) const;  // false when never set

  void exposeFields(core::FieldSink& sink) const override;

 protected:
  void onEnable() override;

 private:
  struct State {
    std::string name;
    std::function<void()> onEnter;
  };
  struct Transition {
    std::string parameter;
    bool value;
    std::string toState;
  };
  std::vector<State> states_;
  std::vector<Transition> transitions_;
  std::map<std::string, bool, std::less<>> parameters_;
  std::string current_;
};

}  // namespace velmora::engine::ui
