/*
 * Runs a panel's named states: playing one makes it current and calls its callback under a guard.
 * Play can come from outside, from onEnable with the default state, or from setBool when a
 * parameter changes to a value some transition waits for. Callbacks may call back into this
 * object, so what is about to run is copied first.
 */
#include "engine/ui/animation_states.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/guard.h"
#include "engine/core/log.h"

namespace velmora::engine::ui {

void AnimationStates::addState(std::string stateName, std::function<void()> onEnter) {
  auto it = std::find_if(states_.begin(), states_.end(), [&](const State& s) { return s.name == stateName; });
  if (it != states_.end()) {
    // Replacing in place keeps the state's position, so the first state stays the fallback
    // default.
    it->onEnter = std::move(onEnter);
    return;
  }
  states_.push_back({std::move(stateName), std::move(onEnter)});
}

bool AnimationStates::hasState(std::string_view stateName) const {
  return std::any_of(states_.begin(), states_.end(), [&](const State& s) { return s.name == stateName; });
}

bool AnimationStates::play(std::string_view stateName) {
  auto it = std::find_if(states_.begin(), states_.end(), [&](const State& s) { return s.name == stateName; });
  if (it == states_.end()) {
    core::logWarn("{} has no animation state {}", name(), stateName);
    return false;
  }
  if (!isActiveAndEnabled()) {
    core::logWarn("{} not playing {}: inactive", name(), stateName);
    return false;
  }
  // Set before the callback runs, so a play made inside the callback has the last word.
  current_ = it->name;
  // The callback may add states (invalidating it) or play another state in turn.
  auto onEnter = it->onEnter;
  if (onEnter) core::guarded("animation state " + current_, onEnter);
  return true;
}

void AnimationStates::exposeFields(core::FieldSink& sink) const { sink.field("state", current_); }

void AnimationStates::onEnable() {
  const std::string& first = defaultState.empty() && !states_.empty() ? states_.front().name : defaultState;
  if (!first.empty()) play(first);
}

void AnimationStates::addTransition(std::string parameter, bool value, std::string toState) {
  transitions_.push_back({std::move(parameter), value, std::move(toState)});
}

void AnimationStates::setBool(std::string_view parameter, bool value) {
  auto it = parameters_.find(parameter);
  // A parameter never set counts as changed even by false, though getBool already reads false.
  const bool changed = it == parameters_.end() || it->second != value;
  parameters_[std::string(parameter)] = value;
  if (!changed) return;
  // Iterates over a copy because a played state's callback may add transitions.
  for (const Transition& t : std::vector<Transition>(transitions_)) {
    if (t.parameter == parameter && t.value == value) play(t.toState);
  }
}

bool AnimationStates::getBool(std::string_view parameter) const {
  auto it = parameters_.find(parameter);
  return it != parameters_.end() && it->second;
}

}  // namespace velmora::engine::ui
