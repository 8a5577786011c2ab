#pragma once
// Touches and mouse presses delivered to a UI object: down, drag while held, up. Used by the
// on-screen steering wheel, the garage's orbit view and the hold-to-press pedals.
#include <functional>

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace velmora::engine::ui {

struct PointerEvent {
  int pointerId = 0;              // mouse 0, or the touch's finger id
  glm::vec2 position{0.0f};       // screen pixels, origin top-left, y down
  glm::vec2 delta{0.0f};          // movement since this pointer's previous event, pixels
  glm::vec2 pressPosition{0.0f};  // where this pointer went down, pixels
};

// Receives the pointer events of its object and of children without a handler of their own.
// Game components derive from it and override the calls; builders can set the callbacks instead.
class PointerHandler : public core::Component {
  VELMORA_COMPONENT(PointerHandler)
 public:
  std::function<void(const PointerEvent&)> whenDown;     // called by the default onPointerDown
  std::function<void(const PointerEvent&)> whenDragged;  // called by the default onDrag
  std::function<void(const PointerEvent&)> whenUp;       // called by the default onPointerUp

  virtual void onPointerDown(const PointerEvent& e);  // went down over this object
  virtual void onDrag(const PointerEvent& e);         // moved while held, wherever it is now
  virtual void onPointerUp(const PointerEvent& e);    // released, wherever it is now
};

}  // namespace velmora::engine::ui
