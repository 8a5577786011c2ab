#include "game/scenes/scenes.h"

#include "engine/core/game_object.h"
#include "game/ads/ad_services.h"
#include "game/extras/menu_controller.h"
#include "game/extras/more_game.h"
#include "game/extras/rate_game.h"
#include "game/level/hud/effect_coin.h"
#include "game/menu/daily_mission.h"
#include "game/menu/main_menu_manager.h"
#include "game/menu/modes_locks_handler.h"
#include "game/menu/pop_skybox.h"
#include "game/menu/rotate_camera.h"
#include "game/menu/ui_login_7_day.h"
#include "game/menu/ui_manager.h"
#include "game/state/audio_control.h"
#include "game/state/game_manager.h"
#include "game/state/sound_manager.h"
#include "game/scenes/demo_scene.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/splash_scene.h"
#include "game/scenes/menu_scene.h"
#include "game/scenes/test_arena.h"

namespace velmora::game::scenes {

namespace core = engine::core;
using state::GameManager;

namespace {

// The game state's object; the boot step makes one, and the start-up scene carries another that
// gives way to it, as any later copy must.
void addGameManager(core::World& world) {
  world.createObject("GameManager").addComponent<GameManager>();
}

}  // namespace

void registerScenes(core::World& world) {
  registerSplashScene(world);
  registerMenuScene(world);
  registerTestArena(world);
  registerDemoScene(world);
  registerGameScene(world);
}

void createPersistentServices(core::World& world) {
  core::World::BuildScope scope(world);
  addGameManager(world);
  world.createObject("AudioControl").addComponent<state::AudioControl>();
  game::ads::addAdServices(world);
}

void resetRunStatics() {
  GameManager::instance = nullptr;
  GameManager::missionCheck = nullptr;
  state::SoundManager::instance = nullptr;
  state::AudioControl::Instance = nullptr;
  state::AudioControl::enbaleSound = true;  // sound is on at every start of the app
  game::ads::resetAdStatics();
  extras::RateGame::instance = nullptr;
  extras::PopMoreGame::instance = nullptr;
  extras::MenuController::instance = nullptr;
  menu::MainMenuManager::instance = nullptr;
  menu::UIManager::instance = nullptr;
  menu::ModesLocksHandler::instance = nullptr;
  menu::PopSkybox::instance = nullptr;
  menu::DailyMission::instance = nullptr;
  menu::UILogin7Day::instance = nullptr;
  menu::RotateCamera::isDrag = false;
  menu::RotateCamera::isMousePressed = false;
  level::EffectCoin::onArrived = nullptr;
}

}  // namespace velmora::game::scenes
