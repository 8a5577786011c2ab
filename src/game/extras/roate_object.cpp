/*
 * Adds a negative z turn scaled by deltaTime each update, so speed ignores frame rate.
 */
#include "game/extras/roate_object.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace velmora::game::extras {

void RoateObject::update() {
  transform().rotate({0.0f, 0.0f, -static_cast<float>(RotationSpeed) * world().time().deltaTime});
}

}  // namespace velmora::game::extras
