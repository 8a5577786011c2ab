#pragma once
// The sound on/off button: shows and flips the app-wide sound switch, which mutes or restores
// the game's master volume.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/resources.h"
#include "engine/ui/image.h"

namespace velmora::game::state {

class buttongSoundControl : public engine::core::Component {
  VELMORA_COMPONENT(buttongSoundControl)

 public:
  engine::core::Sprite sprOn;
  engine::core::Sprite sprOff;

  // Flips the switch and shows its new state.
  void ClickSound();

 protected:
  void awake() override;
  void onEnable() override;

 private:
  engine::core::Ref<engine::ui::Image> image_;
};

}  // namespace velmora::game::state
