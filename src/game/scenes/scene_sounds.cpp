/*
 * Attaches sound sources to cars, other objects and cameras, and builds a scene's shared audio
 * objects. Every clip comes through soundClip, which gives null when the world has no audio
 * library, so the same objects are built with or without sound. buildSceneSounds hands the music,
 * click and back sources to its caller, while the coin source, the cue clips and the voices go to
 * the SoundManager component.
 */
#include "game/scenes/scene_sounds.h"

#include <string>

#include "engine/audio/audio_library.h"
#include "engine/audio/audio_listener.h"
#include "engine/vehicle/engine_sound.h"
#include "game/level/player/car_impact_sounds.h"
#include "game/state/sound_manager.h"

namespace velmora::game::scenes {

namespace core = engine::core;
using engine::audio::AudioSource;

engine::audio::SharedClip soundClip(core::World& world, const char* name) {
  auto* library = world.service<engine::audio::AudioLibrary>();
  return library ? library->load(std::string("sounds/") + name) : nullptr;
}

namespace {
// The player's engine sits under the music (so a level is about as loud as the menu, which
// plays music alone) and the effects; an opponent right beside is a little quieter than it,
// and beyond kOpponentEngineMetres silent.
constexpr float kPlayerEngineVolume = 0.21f;
// 0.16 against the player's 0.21 is about three quarters of its volume.
constexpr float kOpponentEngineVolume = 0.16f;
constexpr float kOpponentEngineMetres = 45.0f;
constexpr float kPlacedLoopMetres = 60.0f;
constexpr float kPlacedLoopVolume = 0.45f;
// Cues that may sound at once: a crash, its landing, a rocket and an explosion, with room.
constexpr int kCueVoices = 6;
}  // namespace

void addEngineSound(core::World& world, core::GameObject& car, CarVoice voice) {
  auto& engine = car.addComponent<engine::vehicle::EngineSound>();
  engine.idleClip = soundClip(world, "engine_idle");
  engine.loadClip = soundClip(world, "engine_load");
  // Only an opponent overrides distance and detune; the player's engine keeps the component's
  // defaults for both.
  if (voice == CarVoice::Opponent) {
    engine.volume = kOpponentEngineVolume;
    engine.maxDistanceMetres = kOpponentEngineMetres;
    engine.detuneShare = 0.04f;
  } else {
    engine.volume = kPlayerEngineVolume;
  }
}

void addPlacedLoop(core::World& world, core::GameObject& on, const char* clipName) {
  auto& loop = on.addComponent<AudioSource>(soundClip(world, clipName));
  loop.loop = true;
  loop.maxDistanceMetres = kPlacedLoopMetres;
  loop.setVolume(kPlacedLoopVolume);
  loop.playOnAwake = true;
}

void addImpactSounds(core::GameObject& car, CarVoice voice) {
  car.addComponent<level::CarImpactSounds>().placed = voice == CarVoice::Opponent;
}

void addListener(core::GameObject& camera) { camera.addComponent<engine::audio::AudioListener>(); }

SceneSounds buildSceneSounds(core::World& world, std::initializer_list<const char*> music) {
  SceneSounds out;
  core::GameObject& audio = world.createObject("Audio");
  // Gets no clip here: one has to be picked from musicClips, which keeps the order of the names
  // passed in and holds a null entry for a clip that soundClip could not supply.
  out.music = &world.createObject("BackGroundMusic", &audio).addComponent<AudioSource>();
  out.music->loop = true;
  for (const char* name : music) out.musicClips.push_back(soundClip(world, name));
  out.click = &world.createObject("ButtonClickSound", &audio).addComponent<AudioSource>(soundClip(world, "click"));
  out.back = &world.createObject("ButtonBackSound", &audio).addComponent<AudioSource>(soundClip(world, "back"));
  core::GameObject& coins = world.createObject("SoundManager", &audio);
  auto& coinSource = coins.addComponent<AudioSource>(soundClip(world, "coin"));
  auto& manager = coins.addComponent<state::SoundManager>();
  // The coin sound has a source of its own, apart from the cue voices made below.
  manager.sourceCoin = &coinSource;
  using state::Sfx;
  const std::pair<Sfx, const char*> cues[] = {
      {Sfx::ImpactSoft, "impact_soft"},
      {Sfx::ImpactHard, "crash"},
      {Sfx::Landing, "landing"},
      {Sfx::Fall, "fall"},
      {Sfx::RocketLaunch, "rocket_launch"},
      {Sfx::Explosion, "explosion"},
      {Sfx::Wreck, "wreck"},
      {Sfx::LightRed, "light_red"},
      {Sfx::LightGreen, "light_green"},
      {Sfx::Finish, "finish"},
      {Sfx::CountdownTick, "countdown_tick"},
      {Sfx::CountdownGo, "countdown_go"},
  };
  // The cue's enum value is its index in clips, so a new Sfx needs a row in the table above;
  // without one its slot is not filled here.
  for (const auto& [cue, name] : cues) manager.clips[static_cast<std::size_t>(cue)] = soundClip(world, name);
  // Cue0 to Cue5, each made without a clip of its own.
  for (int i = 0; i < kCueVoices; ++i)
    manager.voices.emplace_back(&world.createObject("Cue" + std::to_string(i), &coins).addComponent<AudioSource>());
  return out;
}

}  // namespace velmora::game::scenes
