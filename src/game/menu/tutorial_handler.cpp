/*
 * Walks the player through captions with game time stopped. After the opening delay the sequence
 * shows step 0, next() moves index on, and finish() restarts time, returns the keys and switches
 * the object off. The number of captions sets the number of steps; objectsToShow may be shorter,
 * and a step without an object shows its caption alone.
 */
#include "game/menu/tutorial_handler.h"

#include "engine/core/world.h"
#include "engine/ui/focus_navigation.h"
#include "game/state/keys.h"
#include "game/state/prefs.h"

namespace velmora::game::menu {

namespace core = engine::core;
using state::Prefs;

void TutorialHandler::start() {
  if (Prefs::GetInt(state::keys::TUTO_SHOW, 0) != 1) {
    startSequence(showTutoDElay());
    return;
  }
  world().setTimeScale(1.0f);
  gameObject().setActive(false);
}

core::Sequence TutorialHandler::showTutoDElay() {
  co_await core::wait(kDelaySeconds);
  // Shown from here on: a player who leaves during the tutorial does not see it again.
  Prefs::SetInt(state::keys::TUTO_SHOW, 1);
  world().setTimeScale(0.0f);
  if (auto* p = captionPanel.get()) p->setActive(true);
  takeKeys();
  // Clears any step object the scene left active before the first one is shown.
  hideSteps();
  show(0);
}

void TutorialHandler::next() {
  hideSteps();
  index += 1;
  // With three captions, the press at index 2 makes it 3, which ends the tutorial.
  if (index < static_cast<int>(textToShow.size())) {
    show(index);
    return;
  }
  finish();
}

void TutorialHandler::hideSteps() {
  for (auto& o : objectsToShow) {
    if (auto* obj = o.get()) obj->setActive(false);
  }
}

void TutorialHandler::show(int step) {
  if (step < 0 || step >= static_cast<int>(textToShow.size())) {
    finish();  // no caption for this step: nothing to wait for
    return;
  }
  if (auto* t = textField.get()) t->text = textToShow[static_cast<std::size_t>(step)];
  if (step < static_cast<int>(objectsToShow.size())) {
    if (auto* o = objectsToShow[static_cast<std::size_t>(step)].get()) o->setActive(true);
  }
}

void TutorialHandler::finish() {
  Prefs::SetInt(state::keys::TUTO_SHOW, 1);
  world().setTimeScale(1.0f);
  giveKeysBack();
  gameObject().setActive(false);
}

void TutorialHandler::takeKeys() {
  auto* focus = engine::ui::FocusNavigator::in(world());
  // A second call must not get past this test: it would record the enabled state set below as the
  // one to restore.
  if (!focus || keysTaken_) return;
  keysTaken_ = true;
  keysWereOn_ = focus->enabled();
  focus->setEnabled(true);
}

void TutorialHandler::giveKeysBack() {
  if (!keysTaken_) return;
  keysTaken_ = false;
  if (auto* focus = engine::ui::FocusNavigator::in(world())) focus->setEnabled(keysWereOn_);
}

// Returns the keys if the object is switched off before finish(); after finish() the keysTaken_
// test makes this a no-op.
void TutorialHandler::onDisable() { giveKeysBack(); }

}  // namespace velmora::game::menu
