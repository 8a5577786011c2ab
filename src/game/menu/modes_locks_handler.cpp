/*
 * Turns the saved mode level into icon states by index, at start and on every later call of
 * checkModesLocks.
 */
#include "game/menu/modes_locks_handler.h"

#include "game/state/keys.h"
#include "game/state/prefs.h"

namespace velmora::game::menu {

void ModesLocksHandler::awake() {
  if (!instance) instance = this;
}

void ModesLocksHandler::start() { checkModesLocks(); }

void ModesLocksHandler::checkModesLocks() {
  const int open = state::Prefs::GetInt(state::keys::MODE_LOCKS, 0);
  for (std::size_t i = 0; i < modeLocks.size(); ++i) {
    // With a stored 1, entries 0 and 1 are open and entry 2 stays locked.
    const bool locked = static_cast<int>(i) > open;
    if (auto* lock = modeLocks[i].get()) lock->setActive(locked);
    if (i < btnTrial.size()) {
      if (auto* trial = btnTrial[i].get()) trial->setActive(locked);
    }
  }
}

}  // namespace velmora::game::menu
