#include "game/state/actions.h"

#include "engine/platform/window/scancodes.h"
#include "engine/store/store.h"
#include "game/state/keys.h"

namespace velmora::game::state {

namespace sc = engine::platform::scancode;

std::vector<engine::platform::ActionDefinition> gameActions() {
  // The arrows and WASD drive, as on every desktop car game; the pad steers with its stick and
  // drives with its triggers besides these buttons. The retry is one key in every mode: a key
  // means one thing in this table, so in the derby it can never be the rocket's.
  return {
      {std::string(action::STEER_LEFT), "STEER LEFT", {sc::Left, sc::A}, ""},
      {std::string(action::STEER_RIGHT), "STEER RIGHT", {sc::Right, sc::D}, ""},
      {std::string(action::THROTTLE), "THROTTLE", {sc::Up, sc::W}, ""},
      {std::string(action::BRAKE), "BRAKE / REVERSE", {sc::Down, sc::S}, ""},
      {std::string(action::HANDBRAKE), "HANDBRAKE", {sc::Space}, "x"},
      {std::string(action::PAUSE), "PAUSE", {sc::P}, "start"},
      {std::string(action::RETRY), "RETRY", {sc::R}, "back"},
      {std::string(action::ROCKET), "ROCKET (DERBY)", {sc::F}, "y"},
  };
}

std::string keyWords(const engine::platform::ActionMap* actions, std::string_view action) {
  std::vector<engine::platform::Scancode> keys;
  if (actions) {
    keys = actions->keys(action);
  } else {
    for (const auto& d : gameActions())
      if (d.name == action) keys = d.defaultKeys;
  }
  std::string words;
  for (engine::platform::Scancode k : keys) words += (words.empty() ? "" : " OR ") + engine::platform::scancodeName(k);
  return words.empty() ? "-" : words;
}

bool keysAsShipped(const engine::platform::ActionMap* actions, std::initializer_list<std::string_view> actionNames) {
  if (!actions) return true;
  for (std::string_view a : actionNames)
    if (!actions->isDefault(a)) return false;
  return true;
}

void loadKeyBindings(engine::platform::ActionMap& actions, const engine::store::Store& store) {
  for (const auto& d : actions.definitions()) {
    const std::string saved = store.getText(std::string(keys::KEY_BINDING) + d.name, "");
    if (saved.empty()) continue;
    if (auto parsed = engine::platform::ActionMap::parseKeys(saved)) actions.setKeys(d.name, *parsed);
  }
}

void saveKeyBindings(const engine::platform::ActionMap& actions, engine::store::Store& store) {
  for (const auto& d : actions.definitions()) {
    const std::string key = std::string(keys::KEY_BINDING) + d.name;
    if (actions.isDefault(d.name))
      store.deleteKey(key);
    else
      store.setText(key, engine::platform::ActionMap::keysText(actions.keys(d.name)));
  }
}

}  // namespace velmora::game::state
