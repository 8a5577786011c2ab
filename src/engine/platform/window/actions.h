#pragma once
// What the player's keys mean: one table of actions ("throttle", "brake", "handbrake"...), each
// with its default keys by place on the keyboard and a gamepad button, and the keys the player
// bound to it instead. Actions are read through the table, so a remapped key drives at once.
// The game writes the table (game/state/actions.h); this is the mechanism.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/window/input.h"
#include "engine/platform/window/scancodes.h"

namespace velmora::engine::platform {

struct ActionDefinition {
  std::string name;                   // saved with the bindings: never rename one
  std::string caption;                // the KEYS popup's row ("THROTTLE")
  std::vector<Scancode> defaultKeys;  // first one shown; all of them work
  std::string padButton;              // SDL game-controller button name ("x", "start"); empty: none
};

class ActionMap {
 public:
  explicit ActionMap(std::vector<ActionDefinition> definitions);

  const std::vector<ActionDefinition>& definitions() const { return definitions_; }
  const ActionDefinition* find(std::string_view action) const;
  // The keys the action answers to now; empty for an unknown action.
  const std::vector<Scancode>& keys(std::string_view action) const;
  bool isDefault(std::string_view action) const;

  // Binds the action to this one key, taking it from any other action that had it (a key
  // means one thing). False for an unknown action or a place outside the keyboard.
  bool bind(std::string_view action, Scancode key);
  // Sets the action's keys as saved (none: its defaults); false when the action is unknown.
  bool setKeys(std::string_view action, std::vector<Scancode> keys);
  void restoreDefaults();

  bool held(std::string_view action, const Input& input) const;     // a key or its pad button down now
  bool pressed(std::string_view action, const Input& input) const;  // a key or its button went down this frame

  // Keys as saved: scancode numbers separated by spaces ("26 82"); parse refuses anything
  // else, or a place outside the keyboard.
  static std::string keysText(const std::vector<Scancode>& keys);
  static std::optional<std::vector<Scancode>> parseKeys(std::string_view text);
  // "W / UP" for the popup.
  std::string caption(std::string_view action) const;

 private:
  std::vector<ActionDefinition> definitions_;
  std::vector<std::vector<Scancode>> keys_;  // by definition index
  std::vector<Scancode> none_;
  int indexOf(std::string_view action) const;
};

}  // namespace velmora::engine::platform
