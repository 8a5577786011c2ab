/*
 * Shows or hides the touch controls each frame by whether the device drives by touch.
 */
#include "game/level/hud/touch_pads_view.h"

#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/platform/window/input.h"

namespace velmora::game::level {

bool TouchPadsView::drivesByTouch(const engine::core::World& world) {
  const auto* platform = world.service<engine::platform::Platform>();
  const auto* input = world.service<engine::platform::Input>();
  return (platform && platform->isAndroid()) || (input && input->fingerSeen());
}

void TouchPadsView::update() {
  auto* p = pads.get();
  if (!p) return;
  const bool show = drivesByTouch(world());
  // Compares the group's own flag, not its parents' state, so setActive is called only on a real
  // change.
  if (p->activeSelf() != show) p->setActive(show);
}

}  // namespace velmora::game::level
