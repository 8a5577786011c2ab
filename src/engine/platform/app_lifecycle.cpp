/*
 * Keeps the focus, minimised and background flags up to date and passes system events on to
 * listeners. Each delivery changes the flags first, logs the event, then calls the listeners, so a
 * listener that asks hidden() gets the new state. One name table serves both directions between
 * event and text.
 */
#include "engine/platform/app_lifecycle.h"

#include <array>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace velmora::engine::platform {

namespace {
constexpr std::array<std::pair<AppEvent, std::string_view>, 8> kNames{{
    {AppEvent::FocusLost, "focus-lost"},
    {AppEvent::FocusGained, "focus-gained"},
    {AppEvent::Minimised, "minimised"},
    {AppEvent::Restored, "restored"},
    {AppEvent::WillEnterBackground, "background"},
    {AppEvent::DidEnterForeground, "foreground"},
    {AppEvent::LowMemory, "low-memory"},
    {AppEvent::Terminating, "terminating"},
}};
}  // namespace

std::optional<AppEvent> appEventNamed(std::string_view name) {
  for (const auto& [event, n] : kNames)
    if (n == name) return event;
  return std::nullopt;
}

std::string_view appEventName(AppEvent event) {
  for (const auto& [e, n] : kNames)
    if (e == event) return n;
  return "?";
}

void AppLifecycle::deliver(AppEvent event) {
  switch (event) {
    case AppEvent::FocusLost:
      focused_ = false;
      break;
    case AppEvent::FocusGained:
      focused_ = true;
      break;
    case AppEvent::Minimised:
      minimised_ = true;
      break;
    case AppEvent::Restored:
      minimised_ = false;
      break;
    case AppEvent::WillEnterBackground:
      background_ = true;
      break;
    case AppEvent::DidEnterForeground:
      background_ = false;
      break;
    // These two leave the flags alone; listeners are still told.
    case AppEvent::LowMemory:
    case AppEvent::Terminating:
      break;
  }
  core::logInfo("app event: {}", appEventName(event));
  // A listener may stop listening while it is told; the copy keeps the loop valid.
  std::vector<Listener> now;
  // The map is keyed by rising id, so the copy is in order of listening. A listener removed during
  // the round is still called in it; one added waits for the next event.
  for (const auto& [id, l] : listeners_) now.push_back(l);
  for (const Listener& l : now) l(event);
}

int AppLifecycle::listen(Listener listener) {
  listeners_[nextId_] = std::move(listener);
  return nextId_++;
}

void AppLifecycle::unlisten(int id) { listeners_.erase(id); }

}  // namespace velmora::engine::platform
