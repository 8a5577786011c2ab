#include "game/state/sound_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace velmora::game::state {

namespace {
// Placed cues (an explosion across the arena) fade out past this distance.
constexpr float kPlacedCueMetres = 80.0f;

// Each cue's level under the music: the clips peak near full scale, so the loud ones play at
// 0.6 and a crash over the music and the engines still leaves the limiter little to do; the
// beeps and the jingle, clear tones that carry over everything, at 0.65.
constexpr std::array<float, kSfxCount> kCueGain = {
    0.6f,   // ImpactSoft
    0.6f,   // ImpactHard
    0.6f,   // Landing
    0.7f,   // Fall
    0.6f,   // RocketLaunch
    0.6f,   // Explosion
    0.6f,   // Wreck
    0.65f,  // LightRed
    0.65f,  // LightGreen
    0.65f,  // Finish
    0.65f,  // CountdownTick
    0.65f,  // CountdownGo
};
}  // namespace

void SoundManager::awake() {
  if (!instance) instance = this;
}

void SoundManager::CallSourceCoin() {
  if (auto* source = sourceCoin.get(); source && !source->isPlaying()) source->play();
}

void SoundManager::Play(Sfx cue, float volume, std::optional<glm::vec3> where) {
  if (SoundManager* m = instance.get()) m->play(cue, volume, where);
}

void SoundManager::Impact(float speedMetresPerSecond, std::optional<glm::vec3> where) {
  if (SoundManager* m = instance.get()) m->impact(speedMetresPerSecond, where);
}

float SoundManager::impactVolume(float speed) {
  if (!std::isfinite(speed) || speed < kQuietImpactSpeed) return 0.0f;
  const float t = std::clamp((speed - kQuietImpactSpeed) / (kLoudImpactSpeed - kQuietImpactSpeed), 0.0f, 1.0f);
  // Loudness grows about as the square root of the energy: 0.2 at the quietest, 1 at full.
  return 0.2f + 0.8f * std::sqrt(t);
}

void SoundManager::play(Sfx cue, float volume, std::optional<glm::vec3> where) {
  const auto index = static_cast<std::size_t>(cue);
  if (index >= clips.size() || !clips[index] || !(volume > 0.0f)) return;
  // A free voice, else the one furthest through its sound.
  engine::audio::AudioSource* pick = nullptr;
  float furthest = -1.0f;
  for (auto& ref : voices) {
    engine::audio::AudioSource* v = ref.get();
    if (!v || !v->isActiveAndEnabled()) continue;
    if (!v->isPlaying()) {
      pick = v;
      break;
    }
    if (v->time() > furthest) {
      furthest = v->time();
      pick = v;
    }
  }
  if (!pick) return;
  pick->clip = clips[index];
  pick->setVolume(volume * kCueGain[index]);
  if (where) {
    pick->transform().setPosition(*where);
    pick->maxDistanceMetres = kPlacedCueMetres;
    if (auto* ears = world().findFirst<engine::audio::AudioListener>()) ears->place(*pick);
  } else {
    pick->maxDistanceMetres = 0.0f;
    pick->setPlacement(1.0f, 0.0f);
  }
  pick->play();
}

void SoundManager::impact(float speed, std::optional<glm::vec3> where) {
  const float volume = impactVolume(speed);
  if (volume <= 0.0f) return;
  const double now = world().time().realtimeSinceStartup;
  // Contacts come in clusters: within the gap only a clearly harder hit sounds again.
  LastImpact& last = where ? placed_ : own_;
  if (last.at >= 0.0 && now - last.at < kImpactGapSeconds && volume < last.volume * 1.5f) return;
  last = {now, volume};
  play(speed >= kHardImpactSpeed ? Sfx::ImpactHard : Sfx::ImpactSoft, volume, where);
}

}  // namespace velmora::game::state
