#pragma once
// The sounds of a scene with menus or a level: its background music with the clips to pick from,
// the click and back sounds of its buttons, and the coin sound's service.
#include <initializer_list>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"

namespace velmora::game::scenes {

struct SceneSounds {
  engine::audio::AudioSource* music = nullptr;  // looping; its clip is picked at the scene's start
  std::vector<engine::audio::SharedClip> musicClips;
  engine::audio::AudioSource* click = nullptr;
  engine::audio::AudioSource* back = nullptr;
};

// "sounds/<name>" from the audio library, or empty without one (headless tests).
engine::audio::SharedClip soundClip(engine::core::World& world, const char* name);

// Whose car makes a sound.
enum class CarVoice {
  Player,    // heard everywhere, in the middle
  Opponent,  // placed: panned, fading with distance, only the nearest few heard
};

// The layered engine sound on a car's root (beside its CarController).
void addEngineSound(engine::core::World& world, engine::core::GameObject& car, CarVoice voice);

// A loop that plays while the object is active, placed where it is (a rocket's roar).
void addPlacedLoop(engine::core::World& world, engine::core::GameObject& on, const char* clipName);

// Impacts (and, for the player's car, landings), heard with loudness from their speed.
void addImpactSounds(engine::core::GameObject& car, CarVoice voice = CarVoice::Player);

// The ears of a level, on its camera.
void addListener(engine::core::GameObject& camera);

// Builds "Audio" with BackGroundMusic, ButtonClickSound, ButtonBackSound and the SoundManager.
SceneSounds buildSceneSounds(engine::core::World& world, std::initializer_list<const char*> music);

}  // namespace velmora::game::scenes
