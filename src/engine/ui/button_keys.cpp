/*
 * Polls the action table on each update and turns a press into a click on the same object's
 * Button.
 */
#include "engine/ui/button_keys.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/window/actions.h"
#include "engine/platform/window/input.h"
#include "engine/ui/button.h"

namespace velmora::engine::ui {

void ButtonKeys::update() {
  const auto* input = world().service<platform::Input>();
  const auto* actions = world().service<platform::ActionMap>();
  if (!input || !actions || !actions->pressed(action, *input) || world().timeScale() == 0.0f) return;
  auto* button = gameObject().getComponent<Button>();
  // click() logs a refusal, so asking first keeps ignored presses out of the log.
  if (button && button->pressable()) button->click();
}

}  // namespace velmora::engine::ui
