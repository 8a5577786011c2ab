#pragma once
// Turns raw pointer input into UI events: hit-tests each press, sends down, drag and up to the
// pressed object's PointerHandler and clicks a Button when released over the one pressed. One
// per world; several pointers (fingers) at once, each followed on its own.
#include <map>

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/ui/pointer_handler.h"

namespace velmora::engine::ui {

class Button;

class EventSystem {
 public:
  explicit EventSystem(core::World& world) : world_(world) {}

  // Positions are screen pixels, origin top-left, y down.
  void pointerDown(int pointerId, glm::vec2 position);  // a second down of a held pointer releases it first
  void pointerMove(int pointerId, glm::vec2 position);  // drags while held; ignored otherwise
  void pointerUp(int pointerId, glm::vec2 position);    // ignored for a pointer that is not held
  // Releases every held pointer without clicks (the window lost focus, the game paused).
  void releaseAll();

  // The topmost raycast target at the position, or nullptr: later canvases by sort order over
  // earlier ones, later siblings over earlier ones, children over parents; only active,
  // enabled graphics with raycastTarget whose on-screen rectangle contains the position.
  core::GameObject* hitTest(glm::vec2 position) const;

  bool isHeld(int pointerId) const { return pointers_.contains(pointerId); }
  int heldCount() const { return static_cast<int>(pointers_.size()); }

 private:
  struct Pointer {
    glm::vec2 pressPosition{0.0f};
    glm::vec2 lastPosition{0.0f};
    core::Ref<PointerHandler> handler;  // got the down; gets drags and the up
    core::Ref<Button> button;           // clicked if the up lands on it again
  };
  void release(int pointerId, glm::vec2 position, bool allowClick);

  core::World& world_;
  std::map<int, Pointer> pointers_;
};

}  // namespace velmora::engine::ui
