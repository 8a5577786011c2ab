/*
 * While rotate is true, adds RotationSpeed times deltaTime degrees to z each update.
 */
#include "game/extras/ui_rotate.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace velmora::game::extras {

void UIrotate::update() {
  if (rotate) transform().rotate({0.0f, 0.0f, RotationSpeed * world().time().deltaTime});
}

}  // namespace velmora::game::extras
