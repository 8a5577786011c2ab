#include "game/scenes/scenes.h"

#include "engine/core/game_object.h"
#include "engine/core/run_statics.h"
#include "game/ads/ad_services.h"
#include "game/scenes/demo_scene.h"
#include "game/scenes/derby_scene.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/menu_scene.h"
#include "game/scenes/race_scene.h"
#include "game/scenes/splash_scene.h"
#include "game/scenes/test_arena.h"
#include "game/state/audio_control.h"
#include "game/state/game_manager.h"

namespace velmora::game::scenes {

namespace core = engine::core;
using state::GameManager;

namespace {

// The game state's object; the boot step makes one, and the start-up scene carries another that
// gives way to it, as any later copy must.
void addGameManager(core::World& world) { world.createObject("GameManager").addComponent<GameManager>(); }

}  // namespace

void registerScenes(core::World& world) {
  registerSplashScene(world);
  registerMenuScene(world);
  registerTestArena(world);
  registerDemoScene(world);
  registerGameScene(world);
  registerDerbyScenes(world);
  registerRaceScenes(world);
}

void createPersistentServices(core::World& world) {
  core::World::BuildScope scope(world);
  addGameManager(world);
  world.createObject("AudioControl").addComponent<state::AudioControl>();
  game::ads::addAdServices(world);
}

void resetRunStatics() {
  engine::core::resetRunStatics();
  game::ads::resetAdStatics();  // also the frame-rate target the ad networks read
}

}  // namespace velmora::game::scenes
