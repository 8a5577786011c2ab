/*
 * Registers the first controller to awake as the shared instance; later ones leave it alone.
 */
#include "game/extras/menu_controller.h"

namespace velmora::game::extras {

void MenuController::awake() {
  if (!instance) instance = this;
}

}  // namespace velmora::game::extras
