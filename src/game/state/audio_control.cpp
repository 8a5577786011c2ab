/*
 * Makes the newest audio object the shared instance, keeps it across scenes, and turns the sound
 * switch into a master volume of 1 or 0.
 */
#include "game/state/audio_control.h"

#include "engine/audio/audio_mixer.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace velmora::game::state {

void AudioControl::awake() {
  // A later object takes over without destroying the earlier one.
  Instance = this;
  world().dontDestroyOnLoad(gameObject());
}

void AudioControl::RestoreMasterVolume(engine::core::World& world) {
  if (auto* mixer = world.service<engine::audio::AudioMixer>()) mixer->setMasterVolume(enbaleSound ? 1.0f : 0.0f);
}

void AudioControl::OpenSound(std::string_view) {}
void AudioControl::StopSound(std::string_view) {}
void AudioControl::StopAllSound() {}

}  // namespace velmora::game::state
