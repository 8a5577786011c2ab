// The splash: its wait on game time before the main menu, and what the start-up scene shows on
// a first and on a later launch.
#include "extras_world.h"
#include "game/extras/rate_game.h"
#include "game/extras/spl_page_control.h"
#include "game/scenes/splash_scene.h"
#include "game/state/game_manager.h"
#include "game/state/keys.h"

namespace velmora::game::extras::testing {
namespace {

class SplashTest : public ExtrasWorld {
 protected:
  void registerScenes() {
    scenes::registerSplashScene(*world);
    world->scenes().add("Menu", 1, [](core::World& w) { w.createObject("MenuMarker"); });
  }
  const std::string& sceneName() const { return world->activeScene().name; }
};

TEST_F(SplashTest, ControlHidesTheNetworkNoticeAndLoadsTheMenuAfterSixSecondsOfGameTime) {
  world->scenes().add("Menu", 1, [](core::World& w) { w.createObject("MenuMarker"); });
  {
    core::World::BuildScope scope(*world);
    splPageControl& control = world->createObject("splPageControl").addComponent<splPageControl>();
    control.popupNetwork = &world->createObject("popupNetwork");
  }
  frames(1);
  EXPECT_FALSE(active("popupNetwork"));
  seconds(2.0);
  world->setTimeScale(0.0f);
  seconds(10.0);  // a stopped clock holds the splash
  EXPECT_FALSE(active("MenuMarker"));
  world->setTimeScale(1.0f);
  seconds(3.8);
  EXPECT_FALSE(active("MenuMarker"));
  seconds(0.3);
  EXPECT_TRUE(active("MenuMarker"));
}

// The privacy notice shows until it was answered once; the rate popup asks only on a later
// launch and stops once a star was given.
TEST_F(SplashTest, WhatTheStartUpSceneShowsByTheSavedAnswers) {
  struct Case {
    int policyshow, rated;
    bool privacyShown, rateShown;
  };
  const Case cases[] = {{0, 0, true, false}, {1, 0, false, true}, {1, 1, false, false}, {0, 1, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "policyshow " << c.policyshow << " rated " << c.rated);
    scenes::resetRunStatics();
    freshWorld();
    store->setInt(state::keys::POLICY_SHOW, c.policyshow);
    store->setInt(state::keys::RATED, c.rated);
    registerScenes();
    world->loadScene(scenes::kSplashBuildIndex);
    frames(2);
    ASSERT_EQ(sceneName(), "Splash");
    EXPECT_EQ(active("privacyPolicyDialogue"), c.privacyShown);
    EXPECT_EQ(active("RatePopup"), c.rateShown);
    EXPECT_FALSE(active("popupNetwork"));
    EXPECT_TRUE(active("GameTitle"));
    EXPECT_TRUE(active("btn_mg"));
  }
}

TEST_F(SplashTest, TheLoadingBarFillsOverTheSplashAndTheMenuFollows) {
  registerScenes();
  world->loadScene(0);
  frames(1);
  auto fill = [&] { return world->findObject("LoadingBar")->getComponent<ui::Image>()->fillAmount(); };
  EXPECT_LT(fill(), 0.05f);
  seconds(3.0);
  EXPECT_NEAR(fill(), 0.5f, 0.05f);
  seconds(2.9);
  EXPECT_EQ(sceneName(), "Splash");
  seconds(0.2);
  EXPECT_EQ(sceneName(), "Menu");
}

// The popup from the start-up scene outlives it: still there on the menu, and still alone when
// the start-up scene is loaded again.
TEST_F(SplashTest, TheRatePopupGoesOnToTheMenu) {
  store->setInt(state::keys::POLICY_SHOW, 1);
  registerScenes();
  world->loadScene(0);
  frames(1);
  seconds(6.1);
  ASSERT_EQ(sceneName(), "Menu");
  EXPECT_TRUE(active("RatePopup"));
  world->loadScene(0);
  frames(2);
  EXPECT_EQ(world->findAll<RateGame>(true).size(), 1u);
  ASSERT_TRUE(press("star4"));
  seconds(1.1);
  EXPECT_FALSE(active("RatePopup"));
  EXPECT_EQ(store->getInt(state::keys::RATED, 0), 1);
}

// The start-up scene's copy of the game state gives way to the one made at boot.
TEST_F(SplashTest, TheStartUpSceneGameStateGivesWayToTheFirst) {
  {
    core::World::BuildScope scope(*world);
    world->createObject("BootGameManager").addComponent<state::GameManager>();
  }
  registerScenes();
  world->loadScene(0);
  frames(2);
  const auto managers = world->findAll<state::GameManager>(true);
  ASSERT_EQ(managers.size(), 1u);
  EXPECT_EQ(managers[0]->gameObject().name(), "BootGameManager");
}

}  // namespace
}  // namespace velmora::game::extras::testing
