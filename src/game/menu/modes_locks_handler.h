#pragma once
// The lock icons over the mode buttons, following "modelocks", and the trial buttons that let a
// player try a locked mode once.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/run_statics.h"

namespace velmora::game::menu {

class ModesLocksHandler : public engine::core::Component {
  VELMORA_COMPONENT(ModesLocksHandler)

 public:
  using ObjectRef = engine::core::Ref<engine::core::GameObject>;
  std::vector<ObjectRef> modeLocks;  // stunt, derby, race
  std::vector<ObjectRef> btnTrial;   // same order; stunt has none

  VELMORA_FIELDS(modeLocks, btnTrial)

  static inline engine::core::Ref<ModesLocksHandler> instance;
  VELMORA_RUN_STATIC(instance, nullptr);

  // Lock icon i shows while i > "modelocks"; a mode's trial button shows exactly while the mode
  // is locked (it sits on that mode's unlock offer).
  void checkModesLocks();

 protected:
  void awake() override;
  void start() override;
  void onSavedValuesRestored() override { checkModesLocks(); }
};

}  // namespace velmora::game::menu
