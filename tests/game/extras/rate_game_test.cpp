// The start-up rate popup: stars, the real-time second before it closes, the store page on five
// stars, and its life across scene changes.
#include "game/extras/rate_game.h"

#include <array>

#include "extras_world.h"
#include "game/state/keys.h"

namespace velmora::game::extras::testing {
namespace {

class RateGameTest : public ExtrasWorld {
 protected:
  // The popup as a scene builds it: on its own root, the panel open, five star images.
  RateGame& ratePopup() {
    core::World::BuildScope scope(*world);
    core::GameObject& root = world->createObject("RateGame");
    RateGame& rate = root.addComponent<RateGame>();
    core::GameObject& panel = world->createObject("RatePopup", &root);
    for (std::size_t i = 0; i < rate.star.size(); ++i)
      rate.star[i] = &world->createObject("star" + std::to_string(i + 1), &panel).addComponent<ui::Image>();
    rate.starGold = core::Sprite{"gold"};
    rate.starFail = core::Sprite{"fail"};
    rate.main = &panel;
    return rate;
  }
  static int litStars(const RateGame& rate) {
    int lit = 0;
    for (const auto& s : rate.star) lit += s->sprite.path == "gold" ? 1 : 0;
    return lit;
  }
  static std::string lights(const RateGame& rate) {
    std::string out;
    for (const auto& s : rate.star) out += s->sprite.path == "gold" ? '*' : '.';
    return out;
  }
};

TEST_F(RateGameTest, StartsWithEveryStarUnlit) {
  RateGame& rate = ratePopup();
  for (auto& s : rate.star) s->sprite = core::Sprite{"gold"};
  frames(1);
  EXPECT_EQ(lights(rate), ".....");
}

// Five stars: all lit at once, and a second of real time later the own store page and the popup
// closed, whether the game runs or is paused.
TEST_F(RateGameTest, FiveStarsOpenTheOwnStorePageAfterOneRealSecond) {
  for (float timeScale : {1.0f, 0.0f}) {
    SCOPED_TRACE(timeScale);
    freshWorld();
    store->deleteAll();
    RateGame& rate = ratePopup();
    frames(1);
    world->setTimeScale(timeScale);
    rate.ButtonStar(5);
    EXPECT_EQ(lights(rate), "*****");
    EXPECT_EQ(store->getInt(state::keys::RATED, 0), 1);
    seconds(0.9);
    EXPECT_TRUE(urls().empty());
    EXPECT_TRUE(active("RatePopup"));
    seconds(0.2);
    ASSERT_EQ(urls().size(), 1u);
    EXPECT_EQ(urls()[0], "market://details?id=test.own");
    EXPECT_FALSE(active("RatePopup"));
  }
}

TEST_F(RateGameTest, OneToFourStarsLightThatManyAndCloseWithoutTheStore) {
  const std::array<const char*, 4> expected = {"*....", "**...", "***..", "****."};
  for (int index = 1; index <= 4; ++index) {
    SCOPED_TRACE(index);
    freshWorld();
    RateGame& rate = ratePopup();
    frames(1);
    rate.ButtonStar(index);
    EXPECT_EQ(lights(rate), expected[static_cast<std::size_t>(index - 1)]);
    seconds(1.1);
    EXPECT_FALSE(active("RatePopup"));
    EXPECT_TRUE(urls().empty());
    EXPECT_EQ(store->getInt(state::keys::RATED, 0), 1);
  }
}

// A lower rating after five stars lights fewer stars; each tap's second ends in a close, and
// only the five-star one opens the store, once.
TEST_F(RateGameTest, ASecondStarDuringTheWaitRunsItsOwnSequence) {
  RateGame& rate = ratePopup();
  frames(1);
  rate.ButtonStar(5);
  seconds(0.5);
  rate.ButtonStar(2);
  EXPECT_EQ(litStars(rate), 2);
  seconds(0.6);  // the five-star second is over
  EXPECT_EQ(urls(), std::vector<std::string>{"market://details?id=test.own"});
  EXPECT_FALSE(active("RatePopup"));
  rate.OpenPopUp(true);  // shown again before the two-star second ends
  seconds(0.5);
  EXPECT_FALSE(active("RatePopup")) << "the second tap's sequence closes it too";
  EXPECT_EQ(urls().size(), 1u);

  // The other way round: the store opens at the end of the five-star tap's own second.
  freshWorld();
  RateGame& again = ratePopup();
  frames(1);
  again.ButtonStar(3);
  seconds(0.5);
  again.ButtonStar(5);
  seconds(0.6);
  EXPECT_TRUE(urls().empty());
  EXPECT_FALSE(active("RatePopup"));
  seconds(0.5);
  EXPECT_EQ(urls(), std::vector<std::string>{"market://details?id=test.own"});
}

TEST_F(RateGameTest, OpenPopUpShowsAndHidesThePanel) {
  RateGame& rate = ratePopup();
  frames(1);
  rate.OpenPopUp(false);
  EXPECT_FALSE(active("RatePopup"));
  rate.OpenPopUp(true);
  EXPECT_TRUE(active("RatePopup"));
}

// The first popup survives scene loads with its panel, and its wait runs on across one; a later
// copy is not registered and leaves with its scene.
TEST_F(RateGameTest, TheFirstSurvivesSceneChangesAndALaterCopyDoesNot) {
  world->scenes().add("First", 0, [](core::World&) {});
  world->scenes().add("Second", 1, [](core::World& w) { w.createObject("SecondScene"); });
  world->loadScene(0);
  frames(1);
  RateGame& first = ratePopup();
  frames(1);
  EXPECT_EQ(RateGame::instance.get(), &first);
  first.ButtonStar(5);
  world->loadScene(1);
  frames(2);
  ASSERT_TRUE(active("SecondScene"));
  ASSERT_TRUE(RateGame::instance);
  EXPECT_TRUE(active("RatePopup"));
  seconds(1.0);
  EXPECT_EQ(urls().size(), 1u);
  EXPECT_FALSE(active("RatePopup"));

  core::Ref<RateGame> later;
  {
    core::World::BuildScope scope(*world);
    later = &world->createObject("LaterRateGame").addComponent<RateGame>();
  }
  frames(1);
  EXPECT_EQ(RateGame::instance.get(), &first);
  EXPECT_TRUE(later) << "a later copy does nothing at creation, it does not remove itself";
  world->loadScene(0);
  frames(2);
  EXPECT_FALSE(later);
  EXPECT_EQ(RateGame::instance.get(), &first);
}

}  // namespace
}  // namespace velmora::game::extras::testing
