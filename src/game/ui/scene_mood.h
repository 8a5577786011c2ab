#pragma once
// The sky and the music that every scene with a menu or a level picks at its start: one of the
// free or unlocked skies, turning slowly, and one music clip of the scene's list.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/render/material.h"

namespace velmora::game::level {

// Skies 0 and 1 and every sky n with "Skybox" + n set; one of them, uniformly, becomes the
// scene's sky. Returns it (empty when the list is).
engine::render::SharedMaterial pickUnlockedSky(engine::core::World& world,
                                               const std::vector<engine::render::SharedMaterial>& skies);
// The sky's "_Rotation" follows the game time: degreesPerSecond since the game started.
void turnSky(engine::core::World& world, const engine::render::SharedMaterial& sky, float degreesPerSecond);
// A clip of the list, uniformly, becomes the source's clip and plays.
void playRandomMusic(engine::core::World& world, engine::audio::AudioSource* music,
                     const std::vector<engine::audio::SharedClip>& clips);

}  // namespace velmora::game::level
