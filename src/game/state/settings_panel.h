#pragma once
// The settings panel's operations, shared by the main menu and the level run's pause panel: both
// panels hold the same pictures, icons and sources, and a choice made in one holds in the other.
#include <glm/glm.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "game/state/control_scheme_view.h"
#include "game/state/keys.h"
#include "game/state/prefs.h"

namespace velmora::game::state {

// The three control-scheme pictures of one panel and their two shades.
struct ControlSchemePictures {
  engine::ui::Image* steering = nullptr;
  engine::ui::Image* tilt = nullptr;
  engine::ui::Image* buttons = nullptr;
  glm::vec4 chosen{1.0f};
  glm::vec4 other{1.0f};
};

// The pictures painted for `scheme`, nothing saved (a panel opening on the saved scheme).
inline void paintControlScheme(const ControlSchemePictures& pictures, int scheme) {
  paintControlScheme(pictures.steering, pictures.tilt, pictures.buttons, scheme, pictures.chosen, pictures.other);
}

// A scheme picked on the panel ("Controls": 1 wheel, 2 tilt, 0 buttons): saved for the next run,
// which reads it when it starts, and shown chosen now.
inline void chooseControlScheme(int scheme, const ControlSchemePictures& pictures) {
  Prefs::SetInt(keys::CONTROLS, scheme);
  paintControlScheme(pictures, scheme);
}

// The panel's sound switch shown on or off: its icon, and the music at 0.8 and the button
// sounds at full volume, or all silent.
inline void showSoundSwitch(bool on, const engine::core::Ref<engine::core::GameObject>& onIcon,
                            const engine::core::Ref<engine::core::GameObject>& offIcon,
                            engine::audio::AudioSource* music, engine::audio::AudioSource* click,
                            engine::audio::AudioSource* back) {
  engine::core::setActive(onIcon, on);
  engine::core::setActive(offIcon, !on);
  if (music) music->setVolume(on ? 0.8f : 0.0f);
  if (click) click->setVolume(on ? 1.0f : 0.0f);
  if (back) back->setVolume(on ? 1.0f : 0.0f);
}

}  // namespace velmora::game::state
