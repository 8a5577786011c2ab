/*
 * Drains SDL's event queue once per call and turns it into input state, pointer callbacks,
 * lifecycle events and window notices. Key and button events are applied as they arrive, while
 * sticks, triggers and the accelerometer are sampled once after the queue is empty. The size
 * callback comes last, from comparing the drawable with the one seen before. App events posted by
 * pushAppEvent go through the same queue and table as real ones. The frame limiter is independent
 * of the pump and only measures and waits.
 */
#include "engine/platform/window/event_pump.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>

#include <SDL.h>

#include "engine/core/log.h"
#include "engine/platform/app_lifecycle.h"

namespace velmora::engine::platform {

namespace {

// Stick travel inside this is resting-thumb noise, about 15 % of the range on common pads.
constexpr float kStickDeadZone = 0.15f;

// The back key is recognised by its scancode, the rest by keycode, so names follow the keyboard
// layout. A key without a name gives an empty string and is still delivered by its place.
std::string keyName(SDL_Keycode key, SDL_Scancode scan) {
  if (scan == SDL_SCANCODE_AC_BACK) return "back";
  switch (key) {
    case SDLK_ESCAPE:
      return "escape";
    case SDLK_SPACE:
      return "space";
    case SDLK_RETURN:
      return "return";
    case SDLK_BACKSPACE:
      return "backspace";
    case SDLK_LEFT:
      return "left";
    case SDLK_RIGHT:
      return "right";
    case SDLK_UP:
      return "up";
    case SDLK_DOWN:
      return "down";
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return "shift";
    case SDLK_F3:
      return "f3";
    case SDLK_F11:
      return "f11";
    case SDLK_F12:
      return "f12";
    default:
      break;
  }
  // SDL's keycodes for these keys are their ASCII values, so the cast gives the character itself.
  if ((key >= SDLK_a && key <= SDLK_z) || (key >= SDLK_0 && key <= SDLK_9))
    return std::string(1, static_cast<char>(key));
  return {};
}

// SDL's window and app events as the game's lifecycle knows them (window events carry their kind
// in a field of their own); the others are none of its business: a background that was entered
// and a foreground about to be are told by their pairs.
struct SdlAppEvent {
  AppEvent event;
  Uint32 type;
  Uint8 windowEvent;
};
// Read in both directions: appEventOf goes from SDL to the game and pushAppEvent back. The 0 in
// the last rows is not compared, because those types are not window events.
constexpr std::array<SdlAppEvent, 8> kSdlAppEvents{{
    {AppEvent::FocusLost, SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST},
    {AppEvent::FocusGained, SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED},
    {AppEvent::Minimised, SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED},
    {AppEvent::Restored, SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED},
    {AppEvent::WillEnterBackground, SDL_APP_WILLENTERBACKGROUND, 0},
    {AppEvent::DidEnterForeground, SDL_APP_DIDENTERFOREGROUND, 0},
    {AppEvent::LowMemory, SDL_APP_LOWMEMORY, 0},
    {AppEvent::Terminating, SDL_APP_TERMINATING, 0},
}};

std::optional<AppEvent> appEventOf(const SDL_Event& e) {
  for (const SdlAppEvent& m : kSdlAppEvents)
    if (m.type == e.type && (e.type != SDL_WINDOWEVENT || m.windowEvent == e.window.event)) return m.event;
  return std::nullopt;
}

float stickValue(SDL_GameController* pad, SDL_GameControllerAxis axis) {
  // The raw range is -32768..32767, so full negative travel falls just below -1 and needs the
  // clamp. A raw 4000 is about 0.12 and becomes 0; 16384 is about 0.5 and passes unscaled.
  const float v = static_cast<float>(SDL_GameControllerGetAxis(pad, axis)) / 32767.0f;
  return std::abs(v) < kStickDeadZone ? 0.0f : std::clamp(v, -1.0f, 1.0f);
}

}  // namespace

EventPump::EventPump(core::World& world, Window& window, Input& input) : world_(world), window_(window), input_(input) {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0)
    core::logWarn("no gamepads or sensors: {}", SDL_GetError());
  // Pads present at start arrive as "added" events too, so hot-plug is the only path.
  for (int i = 0; i < SDL_NumSensors(); ++i) {
    // The first accelerometer found is used; with none the handle stays null and pollInput skips
    // the reading.
    if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
      accelerometer_ = SDL_SensorOpen(i);
      break;
    }
  }
}

// Closes handles that belong to SDL, so the pump must be destroyed before SDL is shut down.
EventPump::~EventPump() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
  if (accelerometer_) SDL_SensorClose(accelerometer_);
}

// Mouse events come in window units, which differ from pixels on high-density displays.
glm::vec2 EventPump::toPixels(int x, int y) const {
  return glm::vec2(static_cast<float>(x), static_cast<float>(y)) * window_.pixelsPerWindowUnit();
}

void EventPump::openGamepad(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex)) {
    // The device index can change as pads come and go; the instance id stays and is what the
    // removal event carries, so it is the key.
    const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    if (pads_.contains(id)) {
      // SDL counts opens of the same pad, so this close drops only the extra one and the stored
      // handle stays valid.
      SDL_GameControllerClose(pad);
      return;
    }
    pads_[id] = pad;
    core::logInfo("gamepad connected: {}", SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?");
  }
}

bool loadGamepadMappings(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return false;
  const int added = SDL_GameControllerAddMappingsFromFile(file.string().c_str());
  // Zero new mappings is still a success; only a negative result is an error.
  if (added < 0) {
    core::logWarn("gamepad mappings {} not read: {}", file.string(), SDL_GetError());
    return false;
  }
  core::logInfo("gamepad mappings from {}: {} new", file.string(), added);
  return true;
}

// Only queues the event; it takes effect when pollInput next drains the queue.
void pushAppEvent(AppEvent event, const Window& window) {
  for (const SdlAppEvent& m : kSdlAppEvents) {
    if (m.event != event) continue;
    SDL_Event e{};
    e.type = m.type;
    if (m.type == SDL_WINDOWEVENT) {
      e.window.windowID = SDL_GetWindowID(window.handle());
      e.window.event = m.windowEvent;
    }
    SDL_PushEvent(&e);
  }
}

void EventPump::tellLifecycle(AppEvent event) {
  // Without a lifecycle service in the world the event is dropped.
  if (auto* lifecycle = world_.service<AppLifecycle>()) lifecycle->deliver(event);
}

void EventPump::deliverKey(const std::string& name, Scancode place, bool down) {
  // A filter that returns true consumes the event and Input never sees it. It is asked about
  // releases as well as presses, but not about keys without a name.
  if (!name.empty() && keyFilter_ && keyFilter_(name, down)) return;
  input_.setKeyEvent(name, place, down);
}

void EventPump::pollInput() {
  input_.beginFrame();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        world_.requestQuit();
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const bool down = e.type == SDL_KEYDOWN;
        const std::string name = keyName(e.key.keysym.sym, e.key.keysym.scancode);
        // Both shortcuts end here for press, release and repeat alike, so Input gets no event for
        // them. The toggle runs on the first press only.
        if (name == "f11" || (name == "return" && (e.key.keysym.mod & KMOD_ALT))) {
          if (down && !e.key.repeat && fullscreenToggle_) fullscreenToggle_();
          break;
        }
        if (down && !e.key.repeat && name == "f12" && screenshot_) screenshot_();
        // Auto-repeat is dropped, so a held key gives one press. F12 also arrives here after its
        // screenshot.
        if (!e.key.repeat) deliverKey(name, static_cast<Scancode>(e.key.keysym.scancode), down);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        // Touch screens also send mouse events; the finger events already carry those touches.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        const glm::vec2 p = toPixels(e.button.x, e.button.y);
        if (e.type == SDL_MOUSEBUTTONDOWN) {
          input_.pointerDown(0, p);
          if (sink_.down) sink_.down(0, p);
        } else {
          input_.pointerUp(0, p);
          if (sink_.up) sink_.up(0, p);
        }
        break;
      }
      case SDL_MOUSEMOTION: {
        // Motion counts only while the left button is held, so hovering moves no pointer.
        if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) break;
        const glm::vec2 p = toPixels(e.motion.x, e.motion.y);
        input_.pointerMove(0, p);
        if (sink_.move) sink_.move(0, p);
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // Finger ids are offset so they never meet the mouse's finger 0.
        const int id = 1 + static_cast<int>(e.tfinger.fingerId & 0xFFFF);
        // Finger positions are fractions of the window, so they scale by the drawable size and
        // bypass toPixels.
        const glm::vec2 p = glm::vec2(e.tfinger.x, e.tfinger.y) * glm::vec2(window_.drawableSize());
        if (e.type == SDL_FINGERDOWN) {
          input_.pointerDown(id, p);
          if (sink_.down) sink_.down(id, p);
        } else if (e.type == SDL_FINGERMOTION) {
          input_.pointerMove(id, p);
          if (sink_.move) sink_.move(id, p);
        } else {
          input_.pointerUp(id, p);
          if (sink_.up) sink_.up(id, p);
        }
        break;
      }
      case SDL_CONTROLLERDEVICEADDED:
        openGamepad(e.cdevice.which);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        // Here the field is an instance id, while in the added event above it is a device index.
        if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
          SDL_GameControllerClose(it->second);
          pads_.erase(it);
          core::logInfo("gamepad disconnected");
        }
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        const char* n = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button));
        if (n) input_.setGamepadButton(n, e.type == SDL_CONTROLLERBUTTONDOWN);
        // The pad's B button is the phone's back key, as on Android TV.
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B) deliverKey("back", -1, e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
      }
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) window_.noteResized();
        // The release may happen outside the window and never arrive, so pointers in progress are
        // cancelled.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && sink_.cancelAll) sink_.cancelAll();
        if (auto app = appEventOf(e)) tellLifecycle(*app);
        break;
      case SDL_APP_WILLENTERBACKGROUND:
      case SDL_APP_DIDENTERFOREGROUND:
      case SDL_APP_LOWMEMORY:
      case SDL_APP_TERMINATING:
        if (auto app = appEventOf(e)) tellLifecycle(*app);
        break;
      default:
        break;
    }
  }

  // Starting from zero means that unplugging the last pad centres the stick and lets go of the
  // triggers.
  glm::vec2 stick(0.0f), triggers(0.0f);
  for (auto& [id, pad] : pads_) {
    // SDL's vertical axis grows downwards; the sign is turned so that up is positive.
    const glm::vec2 s(stickValue(pad, SDL_CONTROLLER_AXIS_LEFTX), -stickValue(pad, SDL_CONTROLLER_AXIS_LEFTY));
    // With several pads the stick pushed furthest wins; they are not added together.
    if (glm::length(s) > glm::length(stick)) stick = s;
    // Triggers rest at 0 and only pull one way; the same dead zone keeps a resting finger out.
    triggers = glm::max(triggers, glm::vec2(stickValue(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT),
                                            stickValue(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT)));
  }
  input_.setStick(stick);
  input_.setTriggers(triggers.x, triggers.y);
  input_.setGamepadCount(static_cast<int>(pads_.size()));
  if (accelerometer_) {
    float data[3] = {0, 0, 0};
    // SDL reports metres per second squared, so the division gives units of g, with a length of
    // about 1 at rest. After a failed read nothing is written.
    if (SDL_SensorGetData(accelerometer_, data, 3) == 0)
      input_.setAccelerometer(glm::vec3(data[0], data[1], data[2]) / SDL_STANDARD_GRAVITY);
  }
  // Compared once after all events, so a burst of resizes in one poll gives a single callback with
  // the final size.
  const glm::ivec2 drawable = window_.drawableSize();
  if (drawable != lastDrawable_) {
    lastDrawable_ = drawable;
    if (resized_) resized_(drawable);
  }
}

// 50 gives 0.02 s per frame; zero or less turns waiting off. A limit switched on after running
// without one finds next_ in the past, so its first frame passes without a wait and the schedule
// starts from there.
void FrameLimiter::setTargetFps(double fps) { frameSeconds_ = fps > 0.0 ? 1.0 / fps : 0.0; }

double FrameLimiter::waitForNextFrame() {
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  auto now = [freq] { return static_cast<double>(SDL_GetPerformanceCounter()) / freq; };
  double t = now();
  // The first call has no earlier frame to measure from, so it returns the nominal step, or 1/60 s
  // without a limit, and does not wait.
  if (last_ < 0.0) {
    last_ = t;
    next_ = t + frameSeconds_;
    return frameSeconds_ > 0.0 ? frameSeconds_ : 1.0 / 60.0;
  }
  if (frameSeconds_ > 0.0) {
    // Sleep in whole milliseconds to 1 ms short, then spin: SDL_Delay may oversleep by a tick.
    while (next_ - t > 0.0015) {
      // With 12.3 ms left this sleeps 11 ms; the remaining 1.3 ms is under the loop's threshold
      // and is spun away.
      SDL_Delay(static_cast<Uint32>((next_ - t - 0.001) * 1000.0));
      t = now();
    }
    while (t < next_) t = now();
    // A frame that ran long restarts the schedule instead of rushing to catch up.
    next_ = std::max(next_ + frameSeconds_, t);
  }
  // Covers work and waiting together and is not capped: a 300 ms stall is returned as 0.3.
  const double dt = t - last_;
  last_ = t;
  return dt;
}

}  // namespace velmora::engine::platform
