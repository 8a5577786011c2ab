/*
 * Compares the steering setting with both objects on each update, so a changed scheme shows
 * without any notification; setActive runs only on a difference.
 */
#include "game/level/hud/steer_scheme_view.h"

#include "engine/vehicle/control_settings.h"

namespace velmora::game::level {

void SteerSchemeView::update() {
  const bool useWheel = engine::vehicle::controlSettings().steeringWheelControl;
  if (auto* w = wheel.get(); w && w->activeSelf() != useWheel) w->setActive(useWheel);
  if (auto* b = buttons.get(); b && b->activeSelf() == useWheel) b->setActive(!useWheel);
}

}  // namespace velmora::game::level
