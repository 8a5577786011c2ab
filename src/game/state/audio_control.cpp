/*
 * Makes the newest audio object reachable through Instance and keeps it across scene changes; the
 * three sound calls do nothing.
 */
#include "game/state/audio_control.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace velmora::game::state {

void AudioControl::awake() {
  Instance = this;
  world().dontDestroyOnLoad(gameObject());
}

void AudioControl::OpenSound(std::string_view) {}
void AudioControl::StopSound(std::string_view) {}
void AudioControl::StopAllSound() {}

}  // namespace velmora::game::state
