// The stunt scene as built from its files: a damaged level is refused whole, and the car gate a
// level file declares is the one enforced.
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/platform.h"
#include "engine/store/store.h"
#include "game/level/hud/ui_game_play.h"
#include "game/scenes/scenes.h"
#include "game/stunt/ingame_manager.h"
#include "game/stunt/player_script.h"

namespace velmora::game::scenes {
namespace {

namespace fs = std::filesystem;
namespace core = engine::core;

class GameScene : public ::testing::Test {
 protected:
  void SetUp() override {
    core::setConsoleLogging(false);
    dir = fs::temp_directory_path() / ("velmora_gamescene_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "assets" / "levels");
    // The cars and names are the shipped ones.
    fs::create_directory_symlink(fs::path(VELMORA_ASSETS_DIR) / "cars", dir / "assets" / "cars");
  }
  void TearDown() override {
    world.reset();
    platform.reset();
    physics.reset();
    store.reset();
    resetRunStatics();
    fs::remove_all(dir);
    core::setConsoleLogging(true);
  }

  // The shipped levels, but level `number` as `edit` turns the shipped file's text.
  void levels(int number, const std::function<std::string(std::string)>& edit) {
    for (const auto& entry : fs::directory_iterator(fs::path(VELMORA_ASSETS_DIR) / "levels")) {
      const fs::path target = dir / "assets" / "levels" / entry.path().filename();
      if (entry.path().filename() != level::stuntLevelPath("", number).filename()) {
        fs::create_symlink(entry.path(), target);
        continue;
      }
      std::ifstream in(entry.path());
      std::ofstream(target) << edit(std::string(std::istreambuf_iterator<char>(in), {}));
    }
  }
  void open(int currentLevel) {
    store = engine::store::Store::open(dir / "data");
    store->setInt("CurrentLevel", currentLevel);
    physics = std::make_unique<engine::physics::PhysicsWorld>();
    world = std::make_unique<core::World>(dir / "assets", 1);
    platform = std::make_unique<engine::platform::Platform>([this] { return world->time().realtimeSinceStartup; });
    world->addSystem(physics.get());
    world->provide<engine::physics::PhysicsWorld>(physics.get());
    world->provide<engine::platform::Platform>(platform.get());
    world->provide<engine::store::Store>(store.get());
    registerScenes(*world);
    world->loadScene("Game");
  }

  fs::path dir;
  std::unique_ptr<engine::store::Store> store;
  // The physics world outlives the scene world: the menu's cars leave it as the world ends.
  std::unique_ptr<engine::physics::PhysicsWorld> physics;
  std::unique_ptr<core::World> world;
  std::unique_ptr<engine::platform::Platform> platform;
};

TEST_F(GameScene, DamagedLevelFileIsRefusedWithANotice) {
  levels(3, [](std::string) { return "{ \"LevelTimer\": 120, \"pieces\": [ {"; });
  open(3);
  // Frame 1 builds the scene; frame 2 would start its manager while the menu load is pending.
  world->runFrame();
  EXPECT_EQ(world->findFirst<level::IngameManager>(), nullptr) << "the refused run makes no manager";
  EXPECT_EQ(world->findAll<level::PlayerScript>(true).size(), 0u) << "and no car";
  world->runFrame();
  EXPECT_FALSE(store->hasKey("RewardWacthed")) << "nothing of the refused run reaches the store";
  for (int i = 0; i < 2; ++i) world->runFrame();
  EXPECT_EQ(world->activeScene().name, "MainMenu");
  ASSERT_FALSE(platform->shownNotices().empty());
  EXPECT_EQ(platform->shownNotices().back(), "Level 3 could not be loaded.");
  bool logged = false;
  for (const auto& line : core::capturedLogLines()) logged |= line.find("stunt_03.json") != std::string::npos;
  EXPECT_TRUE(logged) << "the log names the file and the field";
}

TEST_F(GameScene, TheNextLevelFilesGateDecidesNext) {
  // Level 2's file asks for car 9 before anyone may drive it.
  levels(2, [](std::string text) {
    return text.insert(text.rfind('}'), ", \"gate\": {\"anyOfCars\": [9], \"noticeCar\": 9}\n");
  });
  open(1);
  for (int i = 0; i < 3; ++i) world->runFrame();
  level::IngameManager* m = level::IngameManager::instance.get();
  ASSERT_NE(m, nullptr);
  m->NextLevel();
  EXPECT_EQ(store->getInt("CurrentLevel", 0), 1) << "without car 9 the player stays";
  ASSERT_NE(level::UIGamePlay::instance.get(), nullptr);
  EXPECT_TRUE(level::UIGamePlay::instance->popNotiUnlockCar->activeSelf());
  EXPECT_EQ(level::UIGamePlay::instance->levelCarNoticeUnlock, 9);
  store->setInt("car9", 1);
  m->NextLevel();
  EXPECT_EQ(store->getInt("CurrentLevel", 0), 2);
}

}  // namespace
}  // namespace velmora::game::scenes
