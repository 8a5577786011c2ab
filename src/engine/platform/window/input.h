#pragma once
// What the player's hands are doing this frame: keys, pointers (the mouse is finger 0),
// gamepads and the tilt of the device. Plain state with no device behind it, so headless
// scripts feed it exactly as the window's event pump does (world.provide<Input>).
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/platform/window/scancodes.h"

namespace velmora::engine::platform {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
  int fingerId = 0;               // 0 is the mouse on the desktop
  glm::vec2 position{0.0f};       // window pixels, origin top-left, y down
  glm::vec2 deltaPosition{0.0f};  // since last frame, pixels
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  // --- what the game reads; key names: "back", "escape", "space", "return", "left", "right",
  // "up", "down", "a".."z", "0".."9", "f11", "f12", "shift".
  bool getKey(std::string_view name) const;      // held now
  bool getKeyDown(std::string_view name) const;  // went down this frame
  bool getKeyUp(std::string_view name) const;    // went up this frame
  // Keys by their place on the keyboard (scancodes.h), what remappable actions read.
  bool getPhysicalKey(Scancode code) const;      // held now
  bool getPhysicalKeyDown(Scancode code) const;  // went down this frame
  // The first place that went down this frame (the KEYS popup waits for one), if any did.
  std::optional<Scancode> firstPhysicalKeyDown() const;

  const std::vector<Touch>& touches() const { return touches_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  bool pointerHeld() const { return !touches_.empty(); }
  // A finger on a touch screen has been down at least once (the mouse is not a finger).
  bool fingerSeen() const { return fingerSeen_; }

  // -1..1 from the arrow keys, WASD and the left stick: "Horizontal" (right +), "Vertical" (up +).
  float getAxis(std::string_view name) const;
  // The device's tilt as an accelerometer reports it in g (x right, y up the screen, z out of it);
  // on the desktop the left stick or the arrow keys lean it, up to about 0.5 g.
  glm::vec3 acceleration() const;
  void setAccelerometer(glm::vec3 g) {
    accelerometer_ = g;
    hasAccelerometer_ = true;
  }

  int gamepadCount() const { return gamepads_; }
  // Gamepad buttons by SDL's game-controller names ("a", "b", "start", "dpleft"...), any pad.
  bool getGamepadButton(std::string_view name) const;
  bool getGamepadButtonDown(std::string_view name) const;  // went down this frame
  // How far the pads' triggers are pulled, 0..1 (the furthest of any pad).
  float leftTrigger() const { return triggers_.x; }
  float rightTrigger() const { return triggers_.y; }

  // --- feeding, by the event pump or a script
  void beginFrame();  // ends last frame's edges and finished touches
  // A key by name, as scripts press it: its place is the US layout's for that name.
  void setKey(std::string_view name, bool down);
  // A key as the keyboard sends it: the name its layout gives it (empty: none the game names)
  // and its place, which may differ (AZERTY's Z sits where W is).
  void setKeyEvent(std::string_view name, Scancode code, bool down);
  // Down now and up at the next frame, as a tap of the key arrives.
  void tapKey(std::string_view name);
  void pointerDown(int fingerId, glm::vec2 position);
  void pointerMove(int fingerId, glm::vec2 position);
  void pointerUp(int fingerId, glm::vec2 position);
  void setStick(glm::vec2 leftStick) { stick_ = leftStick; }  // -1..1, y up
  glm::vec2 stick() const { return stick_; }
  void setGamepadButton(std::string_view name, bool down);
  void setGamepadCount(int count) { gamepads_ = count; }
  void setTriggers(float left, float right) { triggers_ = {left, right}; }

 private:
  struct KeyState {
    bool held = false;
    bool down = false;
    bool up = false;
    bool releaseNextFrame = false;
    void set(bool pressed);
    void endFrame();
  };
  Touch* findTouch(int fingerId);

  std::map<std::string, KeyState, std::less<>> keys_;
  std::map<Scancode, KeyState> physical_;
  glm::vec2 triggers_{0.0f};
  std::vector<Touch> touches_;
  glm::vec2 stick_{0.0f};
  std::map<std::string, bool, std::less<>> padButtons_;
  std::map<std::string, bool, std::less<>> padPressed_;  // went down this frame
  int gamepads_ = 0;
  glm::vec3 accelerometer_{0.0f, 0.0f, -1.0f};
  bool hasAccelerometer_ = false;
  bool fingerSeen_ = false;
};

}  // namespace velmora::engine::platform
