#include "game/state/buttong_sound_control.h"

#include "engine/audio/audio_mixer.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/state/audio_control.h"

namespace velmora::game::state {

void buttongSoundControl::awake() { image_ = gameObject().getComponent<engine::ui::Image>(); }

void buttongSoundControl::onEnable() {
  if (auto* img = image_.get()) img->sprite = AudioControl::enbaleSound ? sprOn : sprOff;
}

void buttongSoundControl::ClickSound() {
  AudioControl::enbaleSound = !AudioControl::enbaleSound;
  // The switch is for the whole app: every sound of every scene follows the master volume.
  AudioControl::RestoreMasterVolume(world());
  if (AudioControl::enbaleSound) {
    if (auto* img = image_.get()) img->sprite = sprOn;
    engine::core::logInfo("theem dong mo am thanh bg vao");
  } else {
    if (auto* img = image_.get()) img->sprite = sprOff;
    // A scene without the persistent audio object still flips the switch.
    if (auto* control = AudioControl::Instance.get()) control->StopAllSound();
  }
}

}  // namespace velmora::game::state
