#pragma once
// The game's remappable actions: one row each, in the KEYS popup's order, with the keys (by
// place on the keyboard) and the pad button a new player has. A new action is one more row
// here and its name below; the KEYS popup shows it and the saved bindings keep it, and the code
// that acts reads it through the world's ActionMap (held / pressed), never a key of its own.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/window/actions.h"

namespace velmora::engine::store {
class Store;
}

namespace velmora::game::state {

namespace action {
inline constexpr std::string_view STEER_LEFT = "steer_left";
inline constexpr std::string_view STEER_RIGHT = "steer_right";
inline constexpr std::string_view THROTTLE = "throttle";
inline constexpr std::string_view BRAKE = "brake";
inline constexpr std::string_view HANDBRAKE = "handbrake";
inline constexpr std::string_view PAUSE = "pause";
inline constexpr std::string_view RETRY = "retry";
inline constexpr std::string_view ROCKET = "rocket";
}  // namespace action

std::vector<engine::platform::ActionDefinition> gameActions();

// How a text names the keys of an action, as the player has them: each key, joined by " OR "
// ("UP OR W"), "-" with none. Without a map (no keyboard), the new player's keys.
std::string keyWords(const engine::platform::ActionMap* actions, std::string_view action);
// True when none of the actions is bound anew, so a text written for the new player's keys holds.
bool keysAsShipped(const engine::platform::ActionMap* actions, std::initializer_list<std::string_view> actionNames);

// The bindings saved under "KeyBinding" + action name (scancodes as text); an action never
// rebound, or saved in a shape that no longer reads, keeps its defaults.
void loadKeyBindings(engine::platform::ActionMap& actions, const engine::store::Store& store);
// Saves every action's keys; those back on their defaults are removed from the store.
void saveKeyBindings(const engine::platform::ActionMap& actions, engine::store::Store& store);

}  // namespace velmora::game::state
