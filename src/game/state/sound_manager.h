#pragma once
// The sounds of a scene's action: the coin (in bursts, not restarted while it plays), impacts
// whose loudness follows their speed, and the one-shot cues of the modes (falls, rockets,
// wrecks, the starting lights, the finish, the derby countdown). The modes call the static
// functions where the event happens; without a SoundManager in the scene (tests, scenes with
// no sound) they do nothing.
#include <array>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/run_statics.h"

namespace velmora::game::state {

enum class Sfx {
  ImpactSoft,  // a knock: a kerb, a light touch of a wall or car
  ImpactHard,  // a crash into a wall, a rail or a car
  Landing,     // the car comes down on its wheels from a jump
  Fall,        // the car has fallen off the course; it is put back
  RocketLaunch,
  Explosion,
  Wreck,          // a car is finished: metal and glass
  LightRed,       // a starting light: low
  LightGreen,     // the last light: high
  Finish,         // a jingle at the finish
  CountdownTick,  // the derby's 3, 2, 1
  CountdownGo,    // and START
};
inline constexpr int kSfxCount = static_cast<int>(Sfx::CountdownGo) + 1;

class SoundManager : public engine::core::Component {
  VELMORA_COMPONENT(SoundManager)

 public:
  // Impacts slower than this make no sound; from kLoudImpactSpeed on they are at full volume.
  static constexpr float kQuietImpactSpeed = 1.5f;  // metres per second
  static constexpr float kHardImpactSpeed = 6.0f;
  static constexpr float kLoudImpactSpeed = 18.0f;
  static constexpr float kImpactGapSeconds = 0.12f;  // a scrape is not a drum roll

  engine::core::Ref<engine::audio::AudioSource> sourceCoin;           // holds the coin sound
  std::array<engine::audio::SharedClip, kSfxCount> clips;             // by Sfx
  std::vector<engine::core::Ref<engine::audio::AudioSource>> voices;  // one-shots share these

  VELMORA_FIELDS(sourceCoin)

  static inline engine::core::Ref<SoundManager> instance;
  VELMORA_RUN_STATIC(instance, nullptr);

  // Starts the coin sound unless it is already playing.
  void CallSourceCoin();

  // The scene's cue, at volume (0..1) of its own level, in the middle or placed where it happens.
  static void Play(Sfx cue, float volume = 1.0f, std::optional<glm::vec3> where = std::nullopt);
  // A hit at speedMetresPerSecond (the speed the two met at): silent when slow, louder and
  // harder the faster. Rails, walls and cars call this: the player's own car without a place
  // (heard from inside it), other cars where they are.
  static void Impact(float speedMetresPerSecond, std::optional<glm::vec3> where = std::nullopt);

  // The volume an impact at that speed plays at: 0 below kQuietImpactSpeed, 1 from kLoudImpactSpeed.
  static float impactVolume(float speedMetresPerSecond);

  void play(Sfx cue, float volume, std::optional<glm::vec3> where);
  void impact(float speedMetresPerSecond, std::optional<glm::vec3> where);

 protected:
  void awake() override;

 private:
  struct LastImpact {
    double at = -1.0;
    float volume = 0.0f;
  };
  LastImpact own_, placed_;  // the player's hits and the others' are limited apart
};

}  // namespace velmora::game::state
