#pragma once
// The coin sound of a scene. Coins come in bursts; the sound is not restarted while it plays.
#include "engine/audio/audio_source.h"
#include "engine/core/run_statics.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace velmora::game::state {

class SoundManager : public engine::core::Component {
  VELMORA_COMPONENT(SoundManager)

 public:
  engine::core::Ref<engine::audio::AudioSource> sourceCoin;  // holds the coin sound

  VELMORA_FIELDS(sourceCoin)

  static inline engine::core::Ref<SoundManager> instance;
  VELMORA_RUN_STATIC(instance, nullptr);

  // Starts the coin sound unless it is already playing.
  void CallSourceCoin();

 protected:
  void awake() override;
};

}  // namespace velmora::game::state
