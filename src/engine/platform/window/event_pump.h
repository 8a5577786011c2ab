#pragma once
// The window's event pump, a System polled at the engine's input step: keys, mouse (finger 0),
// touches, gamepads (hot-plug, SDL's game-controller mapping), the accelerometer where the
// device has one, resizes, fullscreen (F11) and quitting. Pointer events go to the Input state
// and to a sink, which the app points at the UI's event system.
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/world.h"
#include "engine/platform/app_lifecycle.h"
#include "engine/platform/window/input.h"
#include "engine/platform/window/window.h"

struct _SDL_GameController;
struct _SDL_Sensor;

namespace velmora::engine::platform {

struct PointerSink {
  // Positions in drawable pixels, origin top-left, y down (what the UI lays out in).
  std::function<void(int fingerId, glm::vec2 position)> down, move, up;
  std::function<void()> cancelAll;  // focus lost: fingers lifted without clicks
};

class EventPump : public core::System {
 public:
  EventPump(core::World& world, Window& window, Input& input);
  ~EventPump() override;
  EventPump(const EventPump&) = delete;
  EventPump& operator=(const EventPump&) = delete;

  void setPointerSink(PointerSink sink) { sink_ = std::move(sink); }
  // Offered every key press and release first (names as Input uses them); true keeps it from
  // the game, as a full-screen ad in front takes the back key.
  void setKeyFilter(std::function<bool(const std::string& name, bool down)> filter) { keyFilter_ = std::move(filter); }
  // Called for F11 and Alt+Enter, the keys that switch fullscreen; neither reaches the game.
  void setFullscreenToggle(std::function<void()> handler) { fullscreenToggle_ = std::move(handler); }
  // Called for F12, the in-game screenshot key.
  void setScreenshotHandler(std::function<void()> handler) { screenshot_ = std::move(handler); }
  // Called after the drawable size changed (and once at start), in pixels.
  void setResizeHandler(std::function<void(glm::ivec2)> handler) { resized_ = std::move(handler); }

  void pollInput() override;

 private:
  glm::vec2 toPixels(int x, int y) const;
  void openGamepad(int deviceIndex);
  void tellLifecycle(AppEvent event);

  core::World& world_;
  Window& window_;
  Input& input_;
  void deliverKey(const std::string& name, Scancode place, bool down);

  PointerSink sink_;
  std::function<bool(const std::string&, bool)> keyFilter_;
  std::function<void()> screenshot_;
  std::function<void()> fullscreenToggle_;
  std::function<void(glm::ivec2)> resized_;
  std::map<int, _SDL_GameController*> pads_;  // by joystick instance id
  _SDL_Sensor* accelerometer_ = nullptr;
  glm::ivec2 lastDrawable_{0};
};

// Adds the gamepad mappings in SDL's game-controller format (a gamecontrollerdb.txt) from file,
// when it is there; false when it is missing or unreadable (logged then). Pads plugged in
// later are matched against them too.
bool loadGamepadMappings(const std::filesystem::path& file);

// Puts the SDL event the system sends for `event` on the queue, as tests and scripts play it.
void pushAppEvent(AppEvent event, const Window& window);

// Waits out the rest of each frame so the game runs at its target rate, and measures the real
// frame time that the world advances by.
class FrameLimiter {
 public:
  explicit FrameLimiter(double targetFps) { setTargetFps(targetFps); }
  void setTargetFps(double fps);  // 0 or less: uncapped
  // Sleeps until the next frame is due; returns the real seconds since the previous call.
  double waitForNextFrame();

 private:
  double frameSeconds_ = 0.02;
  double last_ = -1.0;
  double next_ = 0.0;
};

}  // namespace velmora::engine::platform
