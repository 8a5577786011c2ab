#pragma once
// A headless world for the splash, rate, privacy and promotion tests: a platform on the world's
// real clock, a saved store in a fresh folder, the build's store settings, and a canvas.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "game/scenes/scenes.h"
#include "game/scenes/ui_builder.h"
#include "game/state/store_settings.h"

namespace velmora::game::extras::testing {

namespace core = engine::core;
namespace ui = engine::ui;
namespace fs = std::filesystem;

class ExtrasWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    core::setConsoleLogging(false);
    core::clearLogCapture();
    scenes::resetRunStatics();
    dir = fs::temp_directory_path() / ("velmora_extras_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    store = engine::store::Store::open(dir / "data");
    settings.ownPackage = "test.own";
    settings.privacyPolicyUrl = "https://privacy.test/policy";
    settings.moreGamePackage = "test.more";
    settings.promotedFirstPackage = "test.first";
    settings.promotedSecondPackage = "test.second";
    freshWorld();
  }
  // A new world on the same store, as at the next launch of the game.
  void freshWorld() {
    canvas_ = nullptr;
    world.reset();
    world = std::make_unique<core::World>(dir / "assets", 5);
    platform =
        std::make_unique<engine::platform::Platform>([w = world.get()] { return w->time().realtimeSinceStartup; });
    world->provide<engine::platform::Platform>(platform.get());
    world->provide<engine::store::Store>(store.get());
    world->provide<state::StoreSettings>(&settings);
  }
  void TearDown() override {
    world.reset();
    store.reset();
    fs::remove_all(dir);
    scenes::resetRunStatics();
    core::setConsoleLogging(true);
  }

  void frames(int count) {
    for (int i = 0; i < count; ++i) world->runFrame();
  }
  void seconds(double s) { frames(core::Time::headlessFrames(s)); }

  core::GameObject& canvas() {
    if (!canvas_) canvas_ = &scenes::ui_build::canvas(*world, "Canvas");
    return *canvas_;
  }
  // Presses the button on the active object of that name as a player would; false if it cannot be pressed.
  bool press(const std::string& name) {
    core::GameObject* o = world->findObject(name);
    ui::Button* b = o ? o->getComponent<ui::Button>() : nullptr;
    return b && b->click();
  }
  bool active(const std::string& name) const { return world->findObject(name) != nullptr; }
  const std::vector<std::string>& urls() const { return platform->openedUrls(); }
  bool logged(std::string_view text) const {
    for (const auto& line : core::capturedLogLines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  fs::path dir;
  state::StoreSettings settings;
  std::unique_ptr<engine::store::Store> store;
  std::unique_ptr<core::World> world;
  std::unique_ptr<engine::platform::Platform> platform;

 private:
  core::GameObject* canvas_ = nullptr;
};

}  // namespace velmora::game::extras::testing
