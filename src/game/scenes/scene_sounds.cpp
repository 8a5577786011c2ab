/*
 * Loads clips by name and gathers the scene's audio sources under one "Audio" object. The returned
 * struct borrows pointers to components that live on those objects.
 */
#include "game/scenes/scene_sounds.h"

#include <string>

#include "engine/audio/audio_library.h"
#include "game/state/sound_manager.h"

namespace velmora::game::scenes {

namespace core = engine::core;
using engine::audio::AudioSource;

engine::audio::SharedClip soundClip(core::World& world, const char* name) {
  auto* library = world.service<engine::audio::AudioLibrary>();
  return library ? library->load(std::string("sounds/") + name) : nullptr;
}

SceneSounds buildSceneSounds(core::World& world, std::initializer_list<const char*> music) {
  SceneSounds out;
  core::GameObject& audio = world.createObject("Audio");
  out.music = &world.createObject("BackGroundMusic", &audio).addComponent<AudioSource>();
  out.music->loop = true;
  // A clip is added for each name even when it comes back empty, so an index into musicClips
  // matches the position in the given list.
  for (const char* name : music) out.musicClips.push_back(soundClip(world, name));
  out.click = &world.createObject("ButtonClickSound", &audio).addComponent<AudioSource>(soundClip(world, "click"));
  out.back = &world.createObject("ButtonBackSound", &audio).addComponent<AudioSource>(soundClip(world, "back"));
  core::GameObject& coins = world.createObject("SoundManager", &audio);
  auto& coinSource = coins.addComponent<AudioSource>(soundClip(world, "coin"));
  // The coin source is not in the returned struct; it is handed to the SoundManager component on
  // the same object.
  coins.addComponent<state::SoundManager>().sourceCoin = &coinSource;
  return out;
}

}  // namespace velmora::game::scenes
