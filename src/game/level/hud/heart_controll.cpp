/*
 * Sets a heart `height` units above its place and flies it down, with nothing to call on arrival.
 */
#include "game/level/hud/heart_controll.h"

#include "engine/core/world.h"
#include "game/ui/canvas_position.h"

namespace velmora::game::level {

void HeartControll::CallStart(glm::vec2 pos) {
  hud_detail::setCanvasPosition(gameObject(), pos + glm::vec2(0.0f, height));
  hud_detail::flyTo(gameObject(), pos, time, {});
}

void HeartControll::CallDistroy() { world().destroy(gameObject()); }

}  // namespace velmora::game::level
