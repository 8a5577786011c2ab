#include "engine/vehicle/control_settings.h"

namespace velmora::engine::vehicle {

ControlSettings& controlSettings() {
  static ControlSettings settings;
  return settings;
}

}  // namespace velmora::engine::vehicle
