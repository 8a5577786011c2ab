#pragma once
// The three control-scheme pictures of a settings panel: the chosen one full, the others dimmed.
// "Controls": 1 steering wheel, 2 tilt, any other value on-screen buttons.
#include <glm/glm.hpp>

#include "engine/ui/image.h"

namespace velmora::game::state {

inline void paintControlScheme(engine::ui::Image* steering, engine::ui::Image* tilt, engine::ui::Image* buttons,
                               int scheme, glm::vec4 chosen, glm::vec4 other) {
  if (steering) steering->color = scheme == 1 ? chosen : other;
  if (tilt) tilt->color = scheme == 2 ? chosen : other;
  if (buttons) buttons->color = scheme != 1 && scheme != 2 ? chosen : other;
}

}  // namespace velmora::game::state
