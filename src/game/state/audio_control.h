#pragma once
// The app-wide sound switch and its persistent object. The switch is not saved: sound is on at
// every start of the app.
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/run_statics.h"
#include "engine/core/world.h"

namespace velmora::game::state {

class AudioControl : public engine::core::Component {
  VELMORA_COMPONENT(AudioControl)

 public:
  static inline engine::core::Ref<AudioControl> Instance;  // the newest one
  VELMORA_RUN_STATIC(Instance, nullptr);
  static inline bool enbaleSound = true;
  VELMORA_RUN_STATIC(enbaleSound, true);

  // Sound back on after a pause or at a scene's start, as far as the switch allows: with the
  // switch off the game stays silent until the player turns it on.
  static void RestoreMasterVolume(engine::core::World& world);

  // Kept for the callers that name sounds; the game's sounds are driven by their sources.
  void OpenSound(std::string_view name);
  void StopSound(std::string_view name);
  void StopAllSound();

 protected:
  void awake() override;
};

}  // namespace velmora::game::state
