#include "engine/ui/button_keys.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/window/input.h"
#include "engine/ui/button.h"

namespace velmora::engine::ui {

void ButtonKeys::update() {
  const auto* input = world().service<platform::Input>();
  if (!input) return;
  // A pad reports buttons held; a press is the frame one goes down.
  const bool padNow = !padButton.empty() && input->getGamepadButton(padButton);
  const bool padPressed = padNow && !padHeld_;
  padHeld_ = padNow;
  const bool pressed = (!key.empty() && input->getKeyDown(key)) || padPressed;
  if (!pressed || world().timeScale() == 0.0f) return;
  auto* button = gameObject().getComponent<Button>();
  if (button && button->pressable()) button->click();
}

}  // namespace velmora::engine::ui
