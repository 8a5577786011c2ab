/*
 * Keeps click handlers in the order they were added and runs them when a click is accepted. A
 * click first passes the pressable checks, then works from a copy of the list, each handler under
 * its own guard. The operation and argument stored with a handler label it in the dump and in the
 * guard's message.
 */
#include "engine/ui/button.h"

#include "engine/core/game_object.h"
#include "engine/core/guard.h"
#include "engine/core/log.h"

namespace velmora::engine::ui {

void Button::addOnClick(std::string operation, std::function<void()> handler) {
  handlers_.push_back({std::move(operation), {}, std::move(handler)});
}

void Button::addOnClick(std::string operation, std::string argument, std::function<void()> handler) {
  handlers_.push_back({std::move(operation), std::move(argument), std::move(handler)});
}

void Button::removeAllOnClick() { handlers_.clear(); }

std::vector<std::string> Button::operations() const {
  std::vector<std::string> out;
  out.reserve(handlers_.size());
  for (const Handler& h : handlers_) out.push_back(h.operation + h.argument);
  return out;
}

bool Button::pressable() const {
  return !isDestroyed() && gameObject().activeInHierarchy() && isActiveAndEnabled() && interactable;
}

bool Button::click() {
  // Answered before anything asks for the game object or the name.
  if (isDestroyed()) {
    core::logInfo("button ignored: removed");
    return false;
  }
  if (!pressable()) {
    // Tests in the order pressable does, so the log names the first condition that failed.
    const char* why = !gameObject().activeInHierarchy() ? "inactive"
                      : !isActiveAndEnabled()           ? "disabled"
                                                        : "not interactable";
    core::logInfo("button {} ignored: {}", name(), why);
    return false;
  }
  // Handlers close their own panel, load scenes or rewire this button; the click that began
  // runs the handlers it began with, every one of them.
  const std::vector<Handler> handlers = handlers_;
  for (const Handler& h : handlers) {
    // An entry with an empty function is skipped, yet the click still counts as accepted.
    if (h.fn) core::guarded("button " + name() + " " + h.operation + h.argument, h.fn);
  }
  return true;
}

void Button::exposeFields(core::FieldSink& sink) const {
  sink.field("interactable", interactable);
  sink.field("operations", operations());
}

}  // namespace velmora::engine::ui
