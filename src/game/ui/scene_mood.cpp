/*
 * Picks a scene's sky and its music at random from lists the caller passes, and turns the picked
 * sky by the world's clock for as long as the caller keeps calling turnSky with the material
 * pickUnlockedSky returned.
 */
#include "game/ui/scene_mood.h"

#include "engine/render/components.h"
#include "game/state/keys.h"
#include "game/state/prefs.h"

namespace velmora::game::level {

namespace core = engine::core;

engine::render::SharedMaterial pickUnlockedSky(core::World& world,
                                               const std::vector<engine::render::SharedMaterial>& skies) {
  std::vector<int> candidates;
  for (int i = 0; i < static_cast<int>(skies.size()); ++i) {
    // An unlock key missing from the store reads as 0, so that sky stays out.
    if (i < 2 || state::Prefs::GetInt(state::keys::indexed(state::keys::SKYBOX, i), 0) != 0) candidates.push_back(i);
  }
  if (candidates.empty()) return nullptr;
  const int pick = candidates[static_cast<std::size_t>(world.random().range(0, static_cast<int>(candidates.size())))];
  engine::render::SharedMaterial sky = skies[static_cast<std::size_t>(pick)];
  if (auto* settings = world.findFirst<engine::render::RenderSettings>()) settings->skybox = sky;
  return sky;
}

void turnSky(core::World& world, const engine::render::SharedMaterial& sky, float degreesPerSecond) {
  // The angle comes from total time, not from steps added up: 2 degrees per second at 30 s gives
  // 60.
  if (sky) sky->setFloat("_Rotation", static_cast<float>(world.time().time) * degreesPerSecond);
}

void playRandomMusic(core::World& world, engine::audio::AudioSource* music,
                     const std::vector<engine::audio::SharedClip>& clips) {
  if (!music || clips.empty()) return;
  music->clip = clips[static_cast<std::size_t>(world.random().range(0, static_cast<int>(clips.size())))];
  music->play();
}

}  // namespace velmora::game::level
