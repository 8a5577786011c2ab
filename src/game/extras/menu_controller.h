#pragma once
// The menu scene's registered controller object; it holds nothing and does nothing else.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/run_statics.h"

namespace velmora::game::extras {

class MenuController : public engine::core::Component {
  VELMORA_COMPONENT(MenuController)

 public:
  static inline engine::core::Ref<MenuController> instance;
  VELMORA_RUN_STATIC(instance, nullptr);

 protected:
  void awake() override;
};

}  // namespace velmora::game::extras
