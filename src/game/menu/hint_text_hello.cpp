/*
 * Starting the component launches a sequence that sleeps for kShownSeconds and then deactivates
 * the component's own game object.
 */
#include "game/menu/hint_text_hello.h"

#include "engine/core/game_object.h"

namespace velmora::game::menu {

namespace core = engine::core;

void HintTextHello::start() { startSequence(hideLater()); }

core::Sequence HintTextHello::hideLater() {
  co_await core::wait(kShownSeconds);
  gameObject().setActive(false);
}

}  // namespace velmora::game::menu
