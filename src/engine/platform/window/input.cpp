/*
 * Turns fed key, pointer and gamepad events into state the game can poll through a frame. Feeding
 * calls change what is held at once and raise edges such as down and up, which last until
 * beginFrame clears them. So beginFrame has to run before a frame's events are fed; after them it
 * would wipe their edges unread. Keys live in two maps, by name and by scancode, and setKeyEvent
 * updates both.
 */
#include "engine/platform/window/input.h"

#include <algorithm>

namespace velmora::engine::platform {

namespace {
// How far the desktop stand-in leans the phone: half a g is a firm tilt that steers fully.
constexpr float kStandInTiltG = 0.5f;
}  // namespace

bool Input::getKey(std::string_view name) const {
  auto it = keys_.find(name);
  return it != keys_.end() && it->second.held;
}

bool Input::getKeyDown(std::string_view name) const {
  auto it = keys_.find(name);
  return it != keys_.end() && it->second.down;
}

bool Input::getKeyUp(std::string_view name) const {
  auto it = keys_.find(name);
  return it != keys_.end() && it->second.up;
}

// Keys win over the stick, but opposite keys cancel to 0 and then the stick decides. An unknown
// axis name reads 0.
float Input::getAxis(std::string_view name) const {
  float v = 0.0f;
  if (name == "Horizontal") {
    v = (getKey("right") || getKey("d") ? 1.0f : 0.0f) - (getKey("left") || getKey("a") ? 1.0f : 0.0f);
    if (v == 0.0f) v = stick_.x;
  } else if (name == "Vertical") {
    v = (getKey("up") || getKey("w") ? 1.0f : 0.0f) - (getKey("down") || getKey("s") ? 1.0f : 0.0f);
    if (v == 0.0f) v = stick_.y;
  }
  return std::clamp(v, -1.0f, 1.0f);
}

glm::vec3 Input::acceleration() const {
  if (hasAccelerometer_) return accelerometer_;
  // A phone held flat, face up, reads (0, 0, -1); leaning right adds +x, leaning away adds +y.
  return {getAxis("Horizontal") * kStandInTiltG, getAxis("Vertical") * kStandInTiltG, -1.0f};
}

bool Input::getGamepadButtonDown(std::string_view name) const {
  auto it = padPressed_.find(name);
  return it != padPressed_.end() && it->second;
}

void Input::setGamepadButton(std::string_view name, bool down) {
  // The press is judged against the old state, so this has to come before padButtons_ is
  // overwritten; a repeated down raises no second edge.
  if (down && !getGamepadButton(name)) padPressed_[std::string(name)] = true;
  padButtons_[std::string(name)] = down;
}

bool Input::getPhysicalKey(Scancode code) const {
  auto it = physical_.find(code);
  return it != physical_.end() && it->second.held;
}

bool Input::getPhysicalKeyDown(Scancode code) const {
  auto it = physical_.find(code);
  return it != physical_.end() && it->second.down;
}

std::optional<Scancode> Input::firstPhysicalKeyDown() const {
  // The map is ordered by scancode, so of two keys pressed in one frame the lower code wins,
  // whichever came first.
  for (const auto& [code, k] : physical_)
    if (k.down) return code;
  return std::nullopt;
}

bool Input::getGamepadButton(std::string_view name) const {
  auto it = padButtons_.find(name);
  return it != padButtons_.end() && it->second;
}

// A press and release inside one frame leave down and up both true with held false, so a quick key
// still shows. A repeated press changes nothing.
void Input::KeyState::set(bool pressed) {
  if (pressed && !held) down = true;
  if (!pressed && held) up = true;
  held = pressed;
}

void Input::KeyState::endFrame() {
  down = false;
  up = false;
  // Runs after the edges are cleared, so a tap's up edge lasts through the new frame.
  if (releaseNextFrame) {
    releaseNextFrame = false;
    held = false;
    up = true;
  }
}

void Input::beginFrame() {
  for (auto& [name, k] : keys_) k.endFrame();
  for (auto& [code, k] : physical_) k.endFrame();
  padPressed_.clear();
  // Finished touches go before the loop below, which would otherwise turn them back into
  // Stationary ones.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = glm::vec2(0.0f);
  }
}

void Input::setKey(std::string_view name, bool down) {
  const std::optional<Scancode> place = scancodeNamed(name);
  setKeyEvent(name, place.value_or(-1), down);
}

void Input::setKeyEvent(std::string_view name, Scancode code, bool down) {
  if (!name.empty()) {
    auto it = keys_.find(name);
    if (it == keys_.end()) it = keys_.emplace(std::string(name), KeyState{}).first;
    it->second.set(down);
  }
  if (code >= 0 && code < scancode::Count) physical_[code].set(down);
}

void Input::tapKey(std::string_view name) {
  setKey(name, true);
  keys_.find(name)->second.releaseNextFrame = true;
  if (const auto place = scancodeNamed(name)) physical_[*place].releaseNextFrame = true;
}

Touch* Input::findTouch(int fingerId) {
  auto it = std::find_if(touches_.begin(), touches_.end(),
                         [&](const Touch& t) { return t.fingerId == fingerId && t.phase != TouchPhase::Ended; });
  return it == touches_.end() ? nullptr : &*it;
}

void Input::pointerDown(int fingerId, glm::vec2 position) {
  if (fingerId != 0) fingerSeen_ = true;
  // A second down for a finger still listed ends its old touch; findTouch skips Ended ones, so
  // later moves reach only the new touch.
  if (Touch* t = findTouch(fingerId)) t->phase = TouchPhase::Ended;
  touches_.push_back({fingerId, position, glm::vec2(0.0f), TouchPhase::Began});
}

void Input::pointerMove(int fingerId, glm::vec2 position) {
  if (Touch* t = findTouch(fingerId)) {
    // Moves within a frame add up: x going from 10 to 14 to 20 leaves a delta of 10.
    t->deltaPosition += position - t->position;
    t->position = position;
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
  }
}

void Input::pointerUp(int fingerId, glm::vec2 position) {
  if (Touch* t = findTouch(fingerId)) {
    t->deltaPosition += position - t->position;
    t->position = position;
    t->phase = TouchPhase::Ended;
  }
}

}  // namespace velmora::engine::platform
