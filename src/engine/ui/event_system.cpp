#include "engine/ui/event_system.h"

#include "engine/core/game_object.h"
#include "engine/core/guard.h"
#include "engine/ui/button.h"
#include "engine/ui/draw_order.h"
#include "engine/ui/graphic.h"

namespace velmora::engine::ui {
namespace {

// The first live, enabled T on the object or above it, as a press reaches the nearest handler.
template <typename T>
T* nearest(core::GameObject* object) {
  for (core::GameObject* o = object; o; o = o->parent()) {
    for (const auto& c : o->components()) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !t->isDestroyed() && t->isActiveAndEnabled()) return t;
    }
  }
  return nullptr;
}

bool blocksPointer(const core::GameObject& object) {
  for (const auto& c : object.components()) {
    if (auto* g = dynamic_cast<const Graphic*>(c.get());
        g && !g->isDestroyed() && g->isActiveAndEnabled() && g->raycastTarget)
      return true;
  }
  return false;
}

// A handler that was switched off (its panel closed) while a finger was on it hears no more.
PointerHandler* live(const core::Ref<PointerHandler>& ref) {
  PointerHandler* h = ref.get();
  return h && h->isActiveAndEnabled() ? h : nullptr;
}

}  // namespace

core::GameObject* EventSystem::hitTest(glm::vec2 position) const {
  const std::vector<UiNode> nodes = drawOrder(world_);
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    if (it->screenRect.contains(position) && blocksPointer(*it->object)) return it->object;
  }
  return nullptr;
}

void EventSystem::pointerDown(int pointerId, glm::vec2 position) {
  if (pointers_.contains(pointerId)) release(pointerId, position, false);
  core::GameObject* hit = hitTest(position);
  Pointer p;
  p.pressPosition = position;
  p.lastPosition = position;
  p.handler = nearest<PointerHandler>(hit);
  p.button = nearest<Button>(hit);
  PointerHandler* handler = p.handler.get();
  pointers_[pointerId] = std::move(p);
  if (handler) {
    const PointerEvent e{pointerId, position, glm::vec2(0.0f), position};
    core::guarded("pointer down", [&] { handler->onPointerDown(e); });
  }
}

void EventSystem::pointerMove(int pointerId, glm::vec2 position) {
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end()) return;
  Pointer& p = it->second;
  const PointerEvent e{pointerId, position, position - p.lastPosition, p.pressPosition};
  p.lastPosition = position;
  // The handler may press or release pointers itself; p is not used after this call.
  if (PointerHandler* h = live(p.handler)) core::guarded("pointer drag", [&] { h->onDrag(e); });
}

void EventSystem::pointerUp(int pointerId, glm::vec2 position) {
  if (pointers_.contains(pointerId)) release(pointerId, position, true);
}

void EventSystem::releaseAll() {
  while (!pointers_.empty()) {
    auto it = pointers_.begin();
    release(it->first, it->second.lastPosition, false);
  }
}

void EventSystem::release(int pointerId, glm::vec2 position, bool allowClick) {
  // Forgotten before any call goes out, so a handler that touches the event system sees the
  // pointer already released.
  const Pointer p = std::move(pointers_.at(pointerId));
  pointers_.erase(pointerId);
  const PointerEvent e{pointerId, position, position - p.lastPosition, p.pressPosition};
  if (PointerHandler* h = live(p.handler)) core::guarded("pointer up", [&] { h->onPointerUp(e); });
  if (!allowClick) return;
  Button* pressed = p.button.get();
  if (pressed && nearest<Button>(hitTest(position)) == pressed) pressed->click();
}

}  // namespace velmora::engine::ui
