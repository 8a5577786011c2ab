#pragma once
// What the system says about the game's window and process: focus lost and regained, minimised
// and restored, and on Android sent to the background and brought back. The event pump turns
// SDL's window and app events into these; scripts deliver them directly. A plain service with
// no device behind it, kept by the device so it outlives a run of the game.
#include <functional>
#include <map>
#include <optional>
#include <string_view>

namespace velmora::engine::platform {

enum class AppEvent {
  FocusLost,
  FocusGained,
  Minimised,
  Restored,
  WillEnterBackground,  // Android: the game is about to stop running; save now
  DidEnterForeground,   // Android: running again (the GL context may have been lost)
  LowMemory,
  Terminating,  // the system ends the process: save now, there is no later
};

// Names as scripts write them: "focus-lost", "focus-gained", "minimised", "restored",
// "background", "foreground", "low-memory", "terminating".
std::optional<AppEvent> appEventNamed(std::string_view name);
std::string_view appEventName(AppEvent event);

class AppLifecycle {
 public:
  using Listener = std::function<void(AppEvent)>;

  // The game cannot be seen or played: focus is elsewhere, it is minimised or in the background.
  bool hidden() const { return !focused_ || minimised_ || background_; }
  bool inBackground() const { return background_; }

  void deliver(AppEvent event);   // updates the state, then tells every listener in order of listening
  int listen(Listener listener);  // returns the id to stop listening with
  void unlisten(int id);

 private:
  bool focused_ = true;
  bool minimised_ = false;
  bool background_ = false;
  int nextId_ = 1;
  std::map<int, Listener> listeners_;
};

}  // namespace velmora::engine::platform
