#pragma once
// A play scene's surroundings for the HUD, panel and player-car tests: a world on the headless
// clock with a platform, a saved store, the simulated ad networks and services, physics, the
// game state (with the mode picked in the menu) and a HUD canvas to hang widgets on.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/ads/ads_test_support.h"
#include "engine/core/game_object.h"
#include "engine/core/run_statics.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/store/store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ads/ad_services.h"
#include "game/level/hud/ui_game_play.h"
#include "game/level/panels/mission_complete.h"
#include "game/level/player/starting_message.h"
#include "game/state/game_manager.h"
#include "game/stunt/ingame_manager.h"

namespace velmora::game::level::testing {

namespace core = engine::core;
namespace ui = engine::ui;

class LevelPlayWorld : public engine::ads::testing::AdsWorld {
 protected:
  void SetUp() override {
    AdsWorld::SetUp();
    resetStatics();
    dir = std::filesystem::temp_directory_path() / ("velmora_levelplay_" + std::to_string(::getpid()) + "_" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    store = engine::store::Store::open(dir);
    world->provide<engine::store::Store>(store.get());
  }
  // A new world with its own physics and the same store; a table's cases each start here.
  void freshWorld() override {
    resetStatics();
    canvas_ = nullptr;
    if (world && physics) world->removeSystem(physics.get());
    AdsWorld::freshWorld();
    physics = std::make_unique<engine::physics::PhysicsWorld>();
    world->addSystem(physics.get());
    world->provide<engine::physics::PhysicsWorld>(physics.get());
    if (store) world->provide<engine::store::Store>(store.get());
  }
  void TearDown() override {
    AdsWorld::TearDown();
    physics.reset();
    store.reset();
    std::filesystem::remove_all(dir);
    resetStatics();
  }
  static void resetStatics() {
    engine::core::resetRunStatics();
    game::ads::resetAdStatics();
  }

  // The game state with this mode picked (Derby is the value before any pick).
  state::GameManager& gameState(state::Mode mode) {
    core::World::BuildScope scope(*world);
    auto& gm = world->createObject("GameManager").addComponent<state::GameManager>();
    gm.currentMode = mode;
    return gm;
  }
  // The ad services on networks whose videos end this way.
  void adServices(engine::ads::VideoEnd videoEnd = engine::ads::VideoEnd::Finish) {
    engine::ads::AdSettings s = engine::ads::testing::quickSettings();
    for (auto* n : {&s.first, &s.second, &s.third}) n->rewardedEnd = videoEnd;
    makeNetworks(s);
    core::World::BuildScope scope(*world);
    game::ads::addAdServices(*world);
  }

  // The HUD canvas, made on first use: 1280 x 720 units, one unit a pixel.
  core::GameObject& canvas() {
    if (!canvas_) {
      core::GameObject& c = world->createObject("Canvas");
      c.addComponent<ui::Canvas>().scaleMode = ui::ScaleMode::ConstantPixelSize;
      canvas_ = &c;
    }
    return *canvas_;
  }
  // A UI object under parent (the canvas by default) with its pivot at `at` from the parent's centre.
  core::GameObject& widget(const std::string& name, glm::vec2 at = {0, 0}, core::GameObject* parent = nullptr) {
    core::GameObject& o = world->createObject(name, parent ? parent : &canvas());
    ui::RectLayout layout;
    layout.anchoredPosition = at;
    o.addComponent<ui::RectTransform>(layout);
    return o;
  }
  ui::Text& textWidget(const std::string& name, const std::string& text = {}, int fontSize = 20) {
    return widget(name).addComponent<ui::Text>(text, fontSize);
  }
  // Canvas units from the bottom-left of a widget placed at `at` from the centre.
  static glm::vec2 onCanvas(glm::vec2 at) { return glm::vec2(640, 360) + at; }

  std::filesystem::path dir;
  std::unique_ptr<engine::store::Store> store;
  std::unique_ptr<engine::physics::PhysicsWorld> physics;

 private:
  core::GameObject* canvas_ = nullptr;
};

}  // namespace velmora::game::level::testing
