#pragma once
// The menu scene on a test world, shared by the menu's test files.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/window/input.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/ads/rewarded_manager.h"
#include "game/level_play/level_play_fixture.h"
#include "game/menu/level_prefab.h"
#include "game/menu/main_menu_manager.h"
#include "game/menu/modes_locks_handler.h"
#include "game/menu/pop_skybox.h"
#include "game/menu/rotate_camera.h"
#include "game/menu/ui_manager.h"
#include "game/scenes/menu_scene.h"
#include "game/scenes/scenes.h"
#include "game/state/prefs.h"
#include "game/ui/effect_coin.h"
#include "game/ui/effect_up_score.h"

namespace velmora::game::menu::testing {

namespace core = engine::core;
namespace ui = engine::ui;
using state::Mode;
using state::ModeLevel;
using state::Prefs;

// The menu scene on a world with the game state, the ad services and the shipped assets. No play
// scene is registered, so every launch ends in the not-available notice: that notice is how these
// tests see that a launch was attempted.
class MenuScene : public level::testing::LevelPlayWorld {
 protected:
  void SetUp() override {
    LevelPlayWorld::SetUp();
    prepare();
  }
  // A new run of the game on an empty store, for the cases of a table.
  void restart() {
    freshWorld();
    Prefs::DeleteAll();
    prepare();
  }
  void prepare() {
    scenes::resetRunStatics();
    world->resources().setRoot(VELMORA_ASSETS_DIR);
    world->provide<engine::platform::Input>(&input);
    adServices();
    gm = &gameState(Mode::Derby);
    seconds(0.5);  // the networks fill
  }
  void TearDown() override {
    LevelPlayWorld::TearDown();
    scenes::resetRunStatics();
  }

  // Builds the scene; its components start on the next frame (prefs set before that count as saved).
  MainMenuManager& buildMenu() {
    // The first-run notice would hold the garage camera; these players have seen it.
    if (!Prefs::HasKey("firsttimepolicy")) Prefs::SetInt("firsttimepolicy", 1);
    {
      core::World::BuildScope scope(*world);
      scenes::buildMenuScene(*world);
    }
    menu = MainMenuManager::instance.get();
    uim = UIManager::instance.get();
    return *menu;
  }
  // Builds and starts the menu, past its 0.1 s loading panel.
  MainMenuManager& openMenu() {
    buildMenu();
    seconds(0.2);
    return *menu;
  }

  bool active(const std::string& name) const { return world->findObject(name) != nullptr; }
  // The object's own switch, for objects inside a closed panel.
  bool activeSelf(const std::string& name) const {
    core::GameObject* o = world->findObjectIncludingInactive(name);
    EXPECT_NE(o, nullptr) << name;
    return o && o->activeSelf();
  }
  std::string textOf(const std::string& name) const {
    core::GameObject* o = world->findObject(name);
    auto* t = o ? o->getComponent<ui::Text>() : nullptr;
    return t ? t->text : "(no active text)";
  }
  int noticesSaying(const std::string& text) const {
    const auto& all = platform->shownNotices();
    return static_cast<int>(std::count(all.begin(), all.end(), text));
  }
  // Runs frames until the saved coins reach `total` (a video's reward has run); false if they never do.
  bool waitForCoins(int total) {
    for (int i = 0; i < 100 && Prefs::GetInt("TotalPoints") != total; ++i) frames(1);
    return Prefs::GetInt("TotalPoints") == total;
  }
  bool videoOnScreen() const {
    auto overlay = networks->overlay();
    return overlay && overlay->kind == engine::ads::AdKind::RewardedVideo;
  }
  LevelPrefab& levelButton(ModeLevel mode, int level) const {
    const auto& list = mode == ModeLevel::StuntMode  ? menu->ListLevelStunts
                       : mode == ModeLevel::RaceMode ? menu->ListLevelRace
                                                     : menu->ListLevelDerby;
    return *list.at(static_cast<std::size_t>(level - 1))->getComponent<LevelPrefab>();
  }

  engine::platform::Input input;
  state::GameManager* gm = nullptr;
  MainMenuManager* menu = nullptr;
  UIManager* uim = nullptr;
};

}  // namespace velmora::game::menu::testing
