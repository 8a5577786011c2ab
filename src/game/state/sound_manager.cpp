/*
 * Keeps the first awakened component as the instance and plays its coin source on request.
 */
#include "game/state/sound_manager.h"

namespace velmora::game::state {

void SoundManager::awake() {
  if (!instance) instance = this;
}

void SoundManager::CallSourceCoin() {
  if (auto* source = sourceCoin.get(); source && !source->isPlaying()) source->play();
}

}  // namespace velmora::game::state
