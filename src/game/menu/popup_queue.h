#pragma once
// Popups that open by themselves (the first start's welcome, the day's login calendar) open one
// after another: each waits until the one before it has closed, so two never stack. Popups the
// player opens with a button do not queue; they open at once.
#include <deque>
#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace velmora::game::menu {

class PopupQueue {
 public:
  // Opens `popup` with `show` now if no queued popup is up, else once those before it closed.
  void open(engine::core::GameObject* popup, std::function<void()> show);
  // Opens the next waiting popup when the one up has closed; call once a frame.
  void update();
  // Whether a queued popup is up or waiting.
  bool busy() const;

 private:
  struct Waiting {
    engine::core::Ref<engine::core::GameObject> popup;
    std::function<void()> show;
  };
  std::deque<Waiting> waiting_;
  engine::core::Ref<engine::core::GameObject> up_;
};

}  // namespace velmora::game::menu
