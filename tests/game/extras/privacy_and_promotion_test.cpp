// The privacy dialog's three buttons and the cross-promotion buttons and panels.
#include <functional>

#include "extras_world.h"
#include "game/extras/more_game.h"
#include "game/extras/privacy_policy.h"
#include "game/scenes/more_games_ui.h"
#include "game/state/keys.h"

namespace velmora::game::extras::testing {
namespace {

// Checks the privacy dialog and the promotion panels by what they leave behind: which objects are
// active, what the store holds and which addresses the platform was asked to open. The dialog's
// handlers are called directly, while the promotion buttons are found by name and clicked. Each
// helper builds its objects inside a build scope, and the tests run a frame before using them.
class PrivacyPolicyTest : public ExtrasWorld {
 protected:
  PrivacyPolicy& dialog() {
    core::World::BuildScope scope(*world);
    PrivacyPolicy& policy = world->createObject("PrivacyPolicy").addComponent<PrivacyPolicy>();
    policy.privacyPolicyDialogue = &world->createObject("privacyPolicyDialogue", &policy.gameObject());
    return policy;
  }
};

// Declining is the same answer as accepting; reading the policy also answers, and opens the page.
TEST_F(PrivacyPolicyTest, EveryButtonClosesTheDialogAndRecordsTheAnswer) {
  struct Case {
    const char* button;
    std::function<void(PrivacyPolicy&)> press;
    std::vector<std::string> urls;
  };
  const std::vector<Case> cases = {
      {"yes", [](PrivacyPolicy& p) { p.yesClicked(); }, {}},
      {"no", [](PrivacyPolicy& p) { p.noClicked(); }, {}},
      {"read", [](PrivacyPolicy& p) { p.showPrivacyClicked(); }, {"https://privacy.test/policy"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // A new world brings a new platform, so the list of opened addresses starts empty for each
    // case.
    freshWorld();
    // The store outlives freshWorld(). Without this, the answer saved by the case before would
    // still be there, and the check for 1 would pass even if the button saved nothing.
    store->deleteAll();
    PrivacyPolicy& policy = dialog();
    frames(1);
    // The dialog must be seen open first, because active() is also false for an object that does
    // not exist.
    ASSERT_TRUE(active("privacyPolicyDialogue"));
    c.press(policy);
    EXPECT_FALSE(active("privacyPolicyDialogue"));
    EXPECT_EQ(store->getInt(state::keys::POLICY_SHOW, 0), 1);
    EXPECT_EQ(urls(), c.urls);
  }
}

class PromotionTest : public ExtrasWorld {
 protected:
  PopMoreGame& panels() {
    core::World::BuildScope scope(*world);
    return *scenes::buildPopMoreGame(*world, canvas()).getComponent<PopMoreGame>();
  }
  // The panels start hidden, and the lookup behind active() and press() does not find inactive
  // objects, so this one has to include them.
  void showPanel(int n) { world->findObjectIncludingInactive("moreGame" + std::to_string(n))->setActive(true); }
};

TEST_F(PromotionTest, MoreGameButtonOpensThePromotedGame) {
  {
    core::World::BuildScope scope(*world);
    core::GameObject& o = world->createObject("MoreGame", &canvas());
    o.addComponent<MoreGame>().btn_mg = &scenes::buildPromotionButton(*world, "btn_mg", o, "MORE GAMES", {});
  }
  frames(1);
  ASSERT_TRUE(press("btn_mg"));
  // Comparing the whole list also shows that one click opens one page and no more.
  EXPECT_EQ(urls(), std::vector<std::string>{"market://details?id=test.more"});
}

TEST_F(PromotionTest, PanelsStartHiddenAndTheirButtonsOpenTheFirstOrSecondGame) {
  PopMoreGame& pop = panels();
  frames(1);
  EXPECT_EQ(PopMoreGame::instance.get(), &pop);
  for (int n = 1; n <= 4; ++n) EXPECT_FALSE(active("moreGame" + std::to_string(n))) << n;

  // Indexed by panel number less one: panel 1 leads to the first game, panels 2 to 4 all lead to
  // the second.
  const std::array<const char*, 4> expected = {"market://details?id=test.first", "market://details?id=test.second",
                                               "market://details?id=test.second", "market://details?id=test.second"};
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    showPanel(n);
    ASSERT_TRUE(press("btn_mg" + std::to_string(n)));
    EXPECT_EQ(urls().back(), expected[static_cast<std::size_t>(n - 1)]);
    EXPECT_TRUE(active("moreGame" + std::to_string(n))) << "opening a store page leaves the panel as it is";
    ASSERT_TRUE(press("btnCloseMoreGame" + std::to_string(n)));
    EXPECT_FALSE(active("moreGame" + std::to_string(n)));
  }
  // The list grows over the whole loop, so four entries for four panels mean that the close
  // buttons opened nothing.
  EXPECT_EQ(urls().size(), 4u);
}

TEST_F(PromotionTest, TheThreeNextSceneOperationsHideEveryPanel) {
  PopMoreGame& pop = panels();
  frames(1);
  const std::vector<std::function<void()>> operations = {
      [&] { pop.NextSceneMainMenu(); }, [&] { pop.NextSceneStart(); }, [&] { pop.NextSceneSelectMode(); }};
  for (std::size_t i = 0; i < operations.size(); ++i) {
    SCOPED_TRACE(i);
    // Every panel is shown again before each operation. Otherwise the first one would leave them
    // all hidden, and the other two would pass without doing anything.
    for (int n = 1; n <= 4; ++n) showPanel(n);
    operations[i]();
    for (int n = 1; n <= 4; ++n) EXPECT_FALSE(active("moreGame" + std::to_string(n))) << n;
  }
}

// The first menu's panels are registered; a second set is not, and a new menu load registers afresh.
TEST_F(PromotionTest, TheFirstPanelsRegisterAndTheRegistrationEndsWithTheirScene) {
  world->scenes().add("Menu", 1,
                      [](core::World& w) { scenes::buildPopMoreGame(w, scenes::ui_build::canvas(w, "Canvas")); });
  world->loadScene(1);
  frames(2);
  PopMoreGame* first = PopMoreGame::instance.get();
  // Stops here on null, since the later comparison with first would also hold if nothing had ever
  // registered.
  ASSERT_NE(first, nullptr);
  // Builds a second set while the menu's own is alive. The registration must stay with the first.
  panels();
  frames(1);
  EXPECT_EQ(PopMoreGame::instance.get(), first);
  world->loadScene(1);
  frames(2);
  // The old panels went with their scene, so a live instance is the new menu's.
  EXPECT_TRUE(PopMoreGame::instance);
}

}  // namespace
}  // namespace velmora::game::extras::testing
