// The stunt scene refuses a damaged level file: the player is told and lands in the menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/platform.h"
#include "engine/store/store.h"
#include "game/level/player/player_script.h"
#include "game/level/run/ingame_manager.h"
#include "game/scenes/scenes.h"

namespace velmora::game::scenes {
namespace {

namespace fs = std::filesystem;
namespace core = engine::core;

TEST(GameScene, DamagedLevelFileIsRefusedWithANotice) {
  core::setConsoleLogging(false);
  const fs::path dir = fs::temp_directory_path() / ("velmora_gamescene_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "assets" / "levels");
  // The cars, names and other levels are the shipped ones; only level 3 is broken.
  fs::create_directory_symlink(fs::path(VELMORA_ASSETS_DIR) / "cars", dir / "assets" / "cars");
  for (const auto& entry : fs::directory_iterator(fs::path(VELMORA_ASSETS_DIR) / "levels")) {
    if (entry.path().filename() != "stunt_03.json")
      fs::create_symlink(entry.path(), dir / "assets" / "levels" / entry.path().filename());
  }
  std::ofstream(dir / "assets" / "levels" / "stunt_03.json") << "{ \"LevelTimer\": 120, \"pieces\": [ {";
  {
    auto store = engine::store::Store::open(dir / "data");
    store->setInt("CurrentLevel", 3);
    // The physics world outlives the scene world: the menu's cars leave it as the world ends.
    engine::physics::PhysicsWorld physics;
    core::World world(dir / "assets", 1);
    engine::platform::Platform platform([&world] { return world.time().realtimeSinceStartup; });
    world.addSystem(&physics);
    world.provide<engine::physics::PhysicsWorld>(&physics);
    world.provide<engine::platform::Platform>(&platform);
    world.provide<engine::store::Store>(store.get());
    registerScenes(world);
    world.loadScene("Game");
    // Frame 1 builds the scene; frame 2 would start its manager while the menu load is pending.
    world.runFrame();
    EXPECT_EQ(world.findFirst<level::IngameManager>(), nullptr) << "the refused run makes no manager";
    EXPECT_EQ(world.findAll<level::PlayerScript>(true).size(), 0u) << "and no car";
    world.runFrame();
    EXPECT_FALSE(store->hasKey("RewardWacthed")) << "nothing of the refused run reaches the store";
    for (int i = 0; i < 2; ++i) world.runFrame();
    EXPECT_EQ(world.activeScene().name, "MainMenu");
    ASSERT_FALSE(platform.shownNotices().empty());
    EXPECT_EQ(platform.shownNotices().back(), "Level 3 could not be loaded.");
    bool logged = false;
    for (const auto& line : core::capturedLogLines()) logged |= line.find("stunt_03.json") != std::string::npos;
    EXPECT_TRUE(logged) << "the log names the file and the field";
    resetRunStatics();
  }
  fs::remove_all(dir);
  core::setConsoleLogging(true);
}

}  // namespace
}  // namespace velmora::game::scenes
