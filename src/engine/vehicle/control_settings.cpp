#include "engine/vehicle/control_settings.h"

#include "engine/core/run_statics.h"

namespace velmora::engine::vehicle {

namespace {
ControlSettings gSettings;
// A new run of the app starts on the buttons until its level run reads "Controls".
const bool gSettingsReset = core::registerRunStatic([] { gSettings = {}; });
}  // namespace

ControlSettings& controlSettings() { return gSettings; }

}  // namespace velmora::engine::vehicle
