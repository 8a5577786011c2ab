/*
 * Keeps waiting popups in order of arrival and shows the front one only when the object last shown
 * is inactive or gone.
 */
#include "game/menu/popup_queue.h"

#include <utility>

namespace velmora::game::menu {

namespace core = engine::core;

void PopupQueue::open(core::GameObject* popup, std::function<void()> show) {
  if (!popup) return;
  waiting_.push_back({core::Ref<core::GameObject>(popup), std::move(show)});
  update();
}

void PopupQueue::update() {
  while (!waiting_.empty()) {
    if (const core::GameObject* up = up_.get(); up && up->activeSelf()) return;
    Waiting next = std::move(waiting_.front());
    waiting_.pop_front();
    if (!next.popup) continue;  // its scene went first
    if (next.show) next.show();
    // The loop then tests this popup: if it is not active after its show, the next one opens in
    // the same call.
    up_ = next.popup;
  }
}

bool PopupQueue::busy() const {
  const core::GameObject* up = up_.get();
  return !waiting_.empty() || (up && up->activeSelf());
}

}  // namespace velmora::game::menu
