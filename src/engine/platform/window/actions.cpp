/*
 * Keeps the action definitions and, in a second list joined to them by index, the keys each action
 * has now. The constructor fills that list from the defaults, so both have the same length before
 * any lookup, and later changes replace entries without adding or removing rows. Unknown names
 * give false, null or an empty list.
 */
#include "engine/platform/window/actions.h"

#include <algorithm>
#include <charconv>

namespace velmora::engine::platform {

namespace {
// Zero is SDL's unknown key, so it is refused along with negative numbers.
bool onKeyboard(Scancode key) { return key > 0 && key < scancode::Count; }
}  // namespace

ActionMap::ActionMap(std::vector<ActionDefinition> definitions) : definitions_(std::move(definitions)) {
  restoreDefaults();
}

int ActionMap::indexOf(std::string_view action) const {
  // If two definitions share a name, the first one answers.
  for (std::size_t i = 0; i < definitions_.size(); ++i)
    if (definitions_[i].name == action) return static_cast<int>(i);
  return -1;
}

const ActionDefinition* ActionMap::find(std::string_view action) const {
  const int i = indexOf(action);
  return i < 0 ? nullptr : &definitions_[static_cast<std::size_t>(i)];
}

const std::vector<Scancode>& ActionMap::keys(std::string_view action) const {
  const int i = indexOf(action);
  return i < 0 ? none_ : keys_[static_cast<std::size_t>(i)];
}

bool ActionMap::isDefault(std::string_view action) const {
  const ActionDefinition* d = find(action);
  return d && keys(action) == d->defaultKeys;
}

bool ActionMap::bind(std::string_view action, Scancode key) {
  const int i = indexOf(action);
  if (i < 0 || !onKeyboard(key)) return false;
  // The key is removed everywhere first, which can leave another action with no keys at all.
  for (auto& others : keys_) std::erase(others, key);
  keys_[static_cast<std::size_t>(i)] = {key};
  return true;
}

bool ActionMap::setKeys(std::string_view action, std::vector<Scancode> keys) {
  const int i = indexOf(action);
  if (i < 0) return false;
  std::erase_if(keys, [](Scancode k) { return !onKeyboard(k); });
  // Keys that were all off the keyboard also end in the defaults. Unlike bind, this takes nothing
  // from other actions, so a key can be shared after loading.
  keys_[static_cast<std::size_t>(i)] = keys.empty() ? definitions_[static_cast<std::size_t>(i)].defaultKeys : keys;
  return true;
}

void ActionMap::restoreDefaults() {
  keys_.clear();
  for (const ActionDefinition& d : definitions_) keys_.push_back(d.defaultKeys);
}

bool ActionMap::held(std::string_view action, const Input& input) const {
  const ActionDefinition* d = find(action);
  if (!d) return false;
  if (!d->padButton.empty() && input.getGamepadButton(d->padButton)) return true;
  // Both calls return a reference to the same stored vector, so the iterators belong together.
  return std::any_of(keys(action).begin(), keys(action).end(), [&](Scancode k) { return input.getPhysicalKey(k); });
}

bool ActionMap::pressed(std::string_view action, const Input& input) const {
  const ActionDefinition* d = find(action);
  if (!d) return false;
  if (!d->padButton.empty() && input.getGamepadButtonDown(d->padButton)) return true;
  const auto& k = keys(action);
  return std::any_of(k.begin(), k.end(), [&](Scancode key) { return input.getPhysicalKeyDown(key); });
}

std::string ActionMap::keysText(const std::vector<Scancode>& keys) {
  std::string out;
  for (Scancode k : keys) out += (out.empty() ? "" : " ") + std::to_string(k);
  return out;
}

std::optional<std::vector<Scancode>> ActionMap::parseKeys(std::string_view text) {
  std::vector<Scancode> out;
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ' ') {
      ++at;
      continue;
    }
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data() + at, text.data() + text.size(), v);
    // A number must end at a space or at the end of the text: "26 82" gives two keys, while
    // "26,82" stops at the comma and the whole text is refused.
    if (ec != std::errc() || !onKeyboard(v) || (end != text.data() + text.size() && *end != ' ')) return std::nullopt;
    out.push_back(v);
    at = static_cast<std::size_t>(end - text.data());
  }
  if (out.empty()) return std::nullopt;
  return out;
}

std::string ActionMap::caption(std::string_view action) const {
  std::string out;
  for (Scancode k : keys(action)) out += (out.empty() ? "" : " / ") + scancodeName(k);
  return out.empty() ? "-" : out;
}

}  // namespace velmora::engine::platform
