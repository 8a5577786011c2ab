/*
 * Drives the in-game HUD, its count-up, popups and coins, in a small world built by hand. hud()
 * sets the mode and wires a UIGamePlay to fresh widgets; a test then calls the HUD's methods
 * directly, lets time pass with frames() or seconds(), and reads back texts, active flags and
 * positions. Life operations go on from the HUD to a mode manager, which a recording fake plays
 * here. Mode and widgets have to be in place before the first frame, since that is when the HUD
 * fills in its starting values.
 */
#include "game/level/hud/heart_controll.h"
#include "game/level/hud/ui_game_play.h"
#include "game/level/panels/time_finished.h"
#include "game/state/prefs.h"
#include "game/state/store_settings.h"
#include "game/ui/animation_popup.h"
#include "game/ui/effect_coin.h"
#include "game/ui/effect_up_score.h"
#include "level_play_fixture.h"

namespace velmora::game::level::testing {
namespace {

using state::Mode;

// A mode manager as the HUD sees it: records which life operations reached it.
class FakeModeManager : public core::Component, public LifeHandler {
  VELMORA_COMPONENT(FakeModeManager)
 public:
  // Set by manager() right after creation; the HUD picks its handler by what lifeMode() returns.
  Mode mode = Mode::Stunts;
  // Kept in call order, so a test can check the sequence as well as the absence of a call.
  std::vector<std::string> calls;
  Mode lifeMode() const override { return mode; }
  void LifeLost() override { calls.push_back("LifeLost"); }
  void ExtraLifeSuccess() override { calls.push_back("ExtraLifeSuccess"); }
  void LevelFailLives() override { calls.push_back("LevelFailLives"); }
};

// What hud() and manager() return lives in the current world, so a case that calls freshWorld()
// has to build its HUD and managers again.
class HudTest : public LevelPlayWorld {
 protected:
  // The HUD with every named widget, in a run of `mode`.
  UIGamePlay& hud(Mode mode = Mode::Stunts) {
    // Comes before the HUD is created, so the mode is already known when it starts.
    gameState(mode);
    // Stays open until the return, so the wiring is finished before a test runs its first frame.
    core::World::BuildScope scope(*world);
    core::GameObject& root = world->createObject("UIGamePlay");
    UIGamePlay& h = root.addComponent<UIGamePlay>();
    // The starting "x" is a text the HUD does not write itself: finding it later proves the field
    // was left alone, as in the derby case.
    h.text_Lives = &textWidget("text_Lives", "x");
    ui::Text& points = textWidget("textPointsGamePlay", "x");
    points.gameObject().addComponent<EffectUpScore>();
    h.textPointsGamePlay = &points;
    ui::Text& total = textWidget("TotalCoins", "0");
    total.gameObject().addComponent<EffectUpScore>();
    // Placed away from the coins' start points, so that landing on the total can be told from not
    // having moved.
    total.gameObject().getComponent<ui::RectTransform>()->anchoredPosition = {500, 300};
    h.TotalCoins = &total;
    h.coinAnimUI = &widget("coinAnimUI");
    h.posStartAnimCoin = &widget("posStartAnimCoin", {0, 0});
    h.posMidAnimCoin = &widget("posMidAnimCoin", {100, 100});
    h.posEndAnimCoin = &widget("posEndAnimCoin", {300, 100});
    // The payout's number picks one of these two points, so 0 and 1 are the valid choices.
    h.posStartEffCoin = {&widget("posStartEffCoin0", {-200, -100}), &widget("posStartEffCoin1", {200, -100})};
    for (int i = 0; i < 3; ++i)
      h.effcoin.emplace_back(&widget("effcoin" + std::to_string(i)).addComponent<EffectCoin>());
    core::GameObject& lives = widget("popLives");
    TimeFinished& countdown = lives.addComponent<TimeFinished>();
    countdown.txtCountDown = &widget("popLivesNumber", {}, &lives).addComponent<ui::Text>();
    countdown.btnCancel = &widget("popLivesCancel", {}, &lives);
    // Panels that a test expects to open start hidden; otherwise the check that they appear would
    // pass without the HUD doing anything.
    lives.setActive(false);
    h.popLives = &lives;
    h.popLiveButton = &widget("popLiveButton");
    h.popLiveButton->setActive(false);
    core::GameObject& rate = widget("popRate");
    AnimationPopup& anim = rate.addComponent<AnimationPopup>();
    anim.content = &widget("content", {}, &rate);
    // Length of the closing shrink in seconds; the popup test picks its waits around this 0.2.
    anim.timeHint = 0.2f;
    rate.setActive(false);
    h.popRate = &rate;
    h.Rate = &widget("Rate", {}, &*anim.content);
    h.Rate_success = &widget("Rate_success", {}, &*anim.content);
    h.textRate = &widget("textRate", {}, &*anim.content);
    h.textEpRate = &widget("textEpRate", {}, &*anim.content);
    for (int i = 0; i < 5; ++i) h._Star.emplace_back(&widget("_Star" + std::to_string(i)).addComponent<ui::Image>());
    // Two different sprite names, so a lit star and an unlit one compare unequal.
    h.starOn = {"UI/starOn"};
    h.starOff = {"UI/starOff"};
    h.popNotiUnlockCar = &widget("popNotiUnlockCar");
    h.popNotiUnlockCar->setActive(false);
    h.effCrack = &widget("effCrack");
    return h;
  }
  // The name matters when a test holds two managers at once.
  FakeModeManager& manager(Mode mode, const char* name = "Manager") {
    core::World::BuildScope scope(*world);
    auto& m = world->createObject(name).addComponent<FakeModeManager>();
    m.mode = mode;
    return m;
  }
  static glm::vec2 at(const core::Ref<core::GameObject>& o) { return ui::frameOf(*o)->origin; }
  static glm::vec2 at(const core::GameObject& o) { return ui::frameOf(o)->origin; }
  static std::string text(const core::Ref<ui::Text>& t) { return t->text; }
};

// The lives show where the picked mode's run has them: the stunt and race runs offer the HUD a
// LifeHandler, the derby runs none.
TEST_F(HudTest, StartShowsLivesOnlyInStuntAndRaceRuns) {
  const struct {
    Mode mode;
    const char* livesText;
  } cases[] = {
      {Mode::Stunts, "5"}, {Mode::Racing, "5"}, {Mode::Derby, "x"}, {Mode::Free, "x"}, {Mode::DerbyOnline, "x"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    freshWorld();
    // Made before the HUD and just for the modes that have lives, so the handler is there when the
    // HUD looks for one.
    if (c.mode == Mode::Stunts || c.mode == Mode::Racing) manager(c.mode);
    UIGamePlay& h = hud(c.mode);
    frames(1);
    EXPECT_EQ(UIGamePlay::instance.get(), &h);
    // The count starts at 5 in every mode; what differs is whether it reaches the text.
    EXPECT_EQ(h.currentLives, 5);
    EXPECT_EQ(text(h.text_Lives), c.livesText);
    EXPECT_EQ(text(h.textPointsGamePlay), "00");
    EXPECT_FALSE(h.effCrack->activeSelf());
    EXPECT_EQ(state::GameManager::instance->stateScene, state::StateScene::GamePlay);
  }
}

TEST_F(HudTest, LifeOperationsRouteByTheModePickedInTheMenu) {
  const struct {
    Mode mode;
    bool toStunt, toRace;
  } cases[] = {{Mode::Stunts, true, false},
               {Mode::Racing, false, true},
               {Mode::Derby, false, false},
               {Mode::Free, false, false},
               {Mode::DerbyOnline, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    freshWorld();
    UIGamePlay& h = hud(c.mode);
    // Both managers exist in every case, so the HUD has to choose by mode and cannot simply take
    // the one it finds.
    FakeModeManager& stunt = manager(Mode::Stunts, "IngameManager");
    FakeModeManager& race = manager(Mode::Racing, "RaceModeIGM");
    frames(1);
    h.LifeLost();
    h.ExtraLifeSuccess();
    h.LevelFail();
    // The HUD's LevelFail arrives at the manager as LevelFailLives; the other two keep their
    // names.
    const std::vector<std::string> all = {"LifeLost", "ExtraLifeSuccess", "LevelFailLives"};
    EXPECT_EQ(stunt.calls, c.toStunt ? all : std::vector<std::string>{});
    EXPECT_EQ(race.calls, c.toRace ? all : std::vector<std::string>{});
  }
}

TEST_F(HudTest, OutOfLivesPanelThenSixLivesForAWatchedVideo) {
  adServices();
  UIGamePlay& h = hud();
  FakeModeManager& m = manager(Mode::Stunts);
  seconds(0.5);  // the networks fill
  // Five steps take the starting 5 lives to 0, the point where CheckLife() turns false.
  for (int i = 0; i < 5; ++i) h.MinusLife();
  EXPECT_EQ(text(h.text_Lives), "0");
  EXPECT_FALSE(h.CheckLife());
  // With game time frozen, the countdown below can advance only on real time.
  world->setTimeScale(0.0f);  // as the stunt manager's LifeLost leaves it
  h.LifeLost();
  EXPECT_TRUE(h.popLives->activeSelf());
  auto* countdown = h.popLives->getComponent<TimeFinished>();
  EXPECT_EQ(text(countdown->txtCountDown), "5");
  EXPECT_FALSE(countdown->btnCancel->activeSelf());
  seconds(5.1);
  EXPECT_TRUE(countdown->btnCancel->activeSelf()) << "the give-up button after five real seconds";
  // Starts the video and nothing more; the lives come when it ends, within the second that
  // follows.
  h.ExtraLifeBTN();
  EXPECT_EQ(h.currentLives, 0) << "nothing before the video ends";
  seconds(1.0);
  // The reward is six lives, one more than a run starts with.
  EXPECT_EQ(h.currentLives, 6);
  EXPECT_EQ(text(h.text_Lives), "6");
  EXPECT_FALSE(h.popLives->activeSelf());
  // The reward also has to lift the freeze, or the player would have lives in a stopped game.
  EXPECT_EQ(world->timeScale(), 1.0f);
  EXPECT_EQ(m.calls, (std::vector<std::string>{"LifeLost", "ExtraLifeSuccess"}));
}

TEST_F(HudTest, AVideoNotWatchedToTheEndGivesNoLives) {
  adServices(engine::ads::VideoEnd::Skip);
  UIGamePlay& h = hud();
  FakeModeManager& m = manager(Mode::Stunts);
  seconds(0.5);
  // Set directly, since this test is about the video and not about how the lives ran out.
  h.currentLives = 0;
  h.LifeLost();
  h.ExtraLifeBTN();
  // Twice the wait that is enough in the watched case, so the missing reward is not just a late
  // one.
  seconds(2.0);
  EXPECT_EQ(h.currentLives, 0);
  EXPECT_TRUE(h.popLives->activeSelf());
  // ExtraLifeSuccess must not appear: the manager would revive a run that has no lives.
  EXPECT_EQ(m.calls, (std::vector<std::string>{"LifeLost"}));
}

TEST_F(HudTest, LifeOfferFreezesAndItsCloseResumes) {
  UIGamePlay& h = hud();
  frames(1);
  h.ShowPopupLiveButton();
  EXPECT_EQ(world->timeScale(), 0.0f);
  EXPECT_TRUE(h.popLiveButton->activeSelf());
  h.HintPopupGetLive();
  EXPECT_EQ(world->timeScale(), 1.0f);
  EXPECT_FALSE(h.popLiveButton->activeSelf());
}

TEST_F(HudTest, CoinPickUpFliesThroughTheMiddleAndCountsUp) {
  UIGamePlay& h = hud();
  frames(1);
  // The 50 points are added at once, while the text waits for the coin: 0.5 s to the middle point,
  // 0.5 s to the end point, then the count-up.
  h.EarnCoinGameplay();
  EXPECT_EQ(h.pointsGamePlay, 50) << "counted at once";
  EXPECT_TRUE(h.coinAnimUI->activeSelf());
  EXPECT_EQ(at(h.coinAnimUI), onCanvas({0, 0}));
  seconds(0.5);
  // The second leg runs from (100, 100) to (300, 100), so a frame too many shifts x but not y;
  // hence the wide tolerance here and the narrow one below.
  EXPECT_NEAR(at(h.coinAnimUI).x, onCanvas({100, 100}).x, 8.0f) << "at the middle point after half a second";
  EXPECT_NEAR(at(h.coinAnimUI).y, onCanvas({100, 100}).y, 1.0f);
  EXPECT_EQ(text(h.textPointsGamePlay), "00");
  seconds(0.5);
  EXPECT_FALSE(h.coinAnimUI->activeSelf()) << "hidden at arrival";
  seconds(0.5);
  EXPECT_EQ(text(h.textPointsGamePlay), "50");
}

TEST_F(HudTest, TwoCoinsWithinOneSecondEachEndWithTheRunTotal) {
  UIGamePlay& h = hud();
  frames(1);
  h.EarnCoinGameplay();
  // The second coin starts while the first is still flying, so their flights end at about 1.0 s
  // and 1.4 s.
  seconds(0.4);
  h.EarnCoinGameplay();
  EXPECT_EQ(h.pointsGamePlay, 100);
  // Now at 1.1 s: the first count-up is running and the second coin has not arrived yet.
  seconds(0.7);
  EXPECT_TRUE(h.textPointsGamePlay->gameObject().getComponent<EffectUpScore>()->mesEffect)
      << "the first flight ended with its count-up";
  seconds(1.5);
  // The later arrival restarts the count-up, and it must end on the run's total of 100, not on one
  // coin's 50.
  EXPECT_EQ(text(h.textPointsGamePlay), "100");
  EXPECT_FALSE(h.coinAnimUI->activeSelf());
}

TEST_F(HudTest, RewardPayoutCountsTheTotalAndFliesEveryCoin) {
  const struct {
    // number picks the start point, point is the payout, and saved is the total with the payout
    // already in it.
    int number, point, saved;
  } cases[] = {{0, 300, 1300},
               {1, 900, 900},
               {0, 0, 40},
               // Totals a float cannot hold: shown to the last coin.
               {1, 300, 16777217},
               {0, 200, 2147483647}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.point);
    freshWorld();
    UIGamePlay& h = hud();
    frames(1);
    // Stored before the payout call, because the effect counts up to the saved total: 1300 saved
    // with 300 paid counts from 1000 to 1300.
    state::Prefs::SetInt("TotalPoints", c.saved);
    h.EffectCoinReward(c.number, c.point);
    auto* effect = h.TotalCoins->gameObject().getComponent<EffectUpScore>();
    EXPECT_EQ(effect->scoreRun, static_cast<double>(c.saved - c.point));
    EXPECT_EQ(effect->scoreNew, static_cast<double>(c.saved));
    EXPECT_TRUE(h.effcoin[0]->gameObject().activeSelf());
    EXPECT_EQ(at(h.effcoin[0]->gameObject()), at(h.posStartEffCoin[c.number])) << "still at its start";
    // Coins leave at 0, 0.05 and 0.10 s, so at 0.12 s the third has just set off and none has
    // landed.
    seconds(0.12);
    for (auto& coin : h.effcoin) EXPECT_TRUE(coin->gameObject().activeSelf()) << "one every 0.05 s";
    seconds(1.2);
    for (auto& coin : h.effcoin) {
      EXPECT_FALSE(coin->gameObject().activeSelf());
      EXPECT_EQ(at(coin->gameObject()), at(h.TotalCoins->gameObject())) << "landed on the total";
    }
    EXPECT_EQ(text(h.TotalCoins), std::to_string(c.saved));
  }
}

TEST_F(HudTest, PayoutFromAMissingStartPointDoesNothing) {
  UIGamePlay& h = hud();
  frames(1);
  // One past the last start point, then one below the first: both ends of the valid range.
  h.StartEffCoinReward(2);
  h.StartEffCoinReward(-1);
  seconds(0.2);
  // The coins still sit where widget() put them, so neither call moved one.
  for (auto& coin : h.effcoin) EXPECT_EQ(at(coin->gameObject()), onCanvas({0, 0}));
}

TEST_F(HudTest, CountUpPulsesOverTwelveStepsAndEndsOnTheExactValue) {
  ui::Text* t = nullptr;
  EffectUpScore* e = nullptr;
  {
    core::World::BuildScope scope(*world);
    // The font size of 20 is the base that the pulse grows from and must return to.
    t = &textWidget("TotalCoins", "0", 20);
    e = &t->gameObject().addComponent<EffectUpScore>();
  }
  frames(1);
  // Each step adds a tenth of the target, 10 here. The eleventh step overshoots to 110 and the
  // twelfth writes the exact 100, while the font grows to 25 by step five and shrinks back from
  // step seven.
  e->StartEffect(100);
  // Shown number and font size after each physics step.
  const std::vector<std::pair<std::string, int>> steps = {{"10", 21}, {"20", 22},  {"30", 23},  {"40", 24},
                                                          {"50", 25}, {"60", 25},  {"70", 24},  {"80", 23},
                                                          {"90", 22}, {"100", 21}, {"110", 20}, {"100", 20}};
  for (std::size_t i = 0; i < steps.size(); ++i) {
    // One frame is one physics step, so each row of the table is checked on its own.
    frames(1);
    EXPECT_EQ(t->text, steps[i].first) << "step " << i + 1;
    EXPECT_EQ(t->fontSize, steps[i].second) << "step " << i + 1;
  }
  EXPECT_FALSE(e->mesEffect);
  EXPECT_EQ(t->color, glm::vec4(1.0f));
  world->setTimeScale(0.0f);
  // A new count is started while time stands still; twenty frames would be more than enough to
  // finish it if it ran.
  e->StartEffect(10, 5);
  frames(20);
  EXPECT_EQ(t->text, "100") << "stands still while paused";
}

TEST_F(HudTest, CountUpRoundsHalvesToEven) {
  ui::Text* t = nullptr;
  EffectUpScore* e = nullptr;
  {
    core::World::BuildScope scope(*world);
    t = &textWidget("n", "0");
    e = &t->gameObject().addComponent<EffectUpScore>();
  }
  frames(1);
  e->StartEffect(5, 0);  // 0.5 a step
  // The running values are 0.5, 1, 1.5, 2, 2.5 and so on up to 5. Halves go to the even neighbour,
  // so 0.5 shows 0, 1.5 shows 2 and 2.5 shows 2; rounding halves up would show 1, 2 and 3.
  const char* shown[] = {"0", "1", "2", "2", "2", "3", "4", "4", "4", "5"};
  for (const char* s : shown) {
    frames(1);
    EXPECT_EQ(t->text, s);
  }
}

TEST_F(HudTest, RatingStars) {
  const struct {
    int index;
    bool toStore;
  } cases[] = {{1, false}, {4, false}, {5, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    freshWorld();
    // The rating is saved in the preferences, so the store is emptied to keep one case's stars out
    // of the next.
    store->deleteAll();
    UIGamePlay& h = hud();
    frames(1);
    // The flag chooses between the two prompts: false shows textRate, true shows textEpRate.
    h.ShowPopRateUs(false);
    EXPECT_TRUE(h.popRate->activeSelf());
    EXPECT_TRUE(h.textRate->activeSelf());
    EXPECT_FALSE(h.textEpRate->activeSelf());
    // The index counts from 1: a 4 lights stars 0 to 3, and a 5 also opens the store page and sets
    // KeyEpRateStar.
    h.Rate_Star(c.index);
    EXPECT_EQ(state::Prefs::GetInt("KeyStar"), c.index);
    EXPECT_EQ(state::Prefs::GetInt("KeyEpRateStar"), c.toStore ? 1 : 0);
    EXPECT_EQ(platform->openedUrls().size(), c.toStore ? 1u : 0u);
    if (c.toStore) {
      EXPECT_EQ(platform->openedUrls()[0], state::storePage(state::storeSettings().ownPackage));
    }
    for (int i = 0; i < 5; ++i) EXPECT_EQ(h._Star[i]->sprite, i < c.index ? h.starOn : h.starOff) << i;
    // 1.9 s and then 0.2 s more bracket the two-second wait before the thanks replace the form.
    seconds(1.9);
    EXPECT_TRUE(h.Rate->activeSelf());
    seconds(0.2);
    EXPECT_FALSE(h.Rate->activeSelf());
    EXPECT_TRUE(h.Rate_success->activeSelf());
    // Opening again has to undo the previous rating: the form returns and all five stars go dark.
    h.ShowPopRateUs(true);
    EXPECT_TRUE(h.textEpRate->activeSelf());
    EXPECT_FALSE(h.textRate->activeSelf());
    EXPECT_TRUE(h.Rate->activeSelf());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(h._Star[i]->sprite, h.starOff);
  }
}

TEST_F(HudTest, PopupShrinksClosedAndAReopenDuringTheShrinkStaysOpen) {
  UIGamePlay& h = hud();
  frames(1);
  h.ShowPopRateUs(false);
  auto* anim = h.popRate->getComponent<AnimationPopup>();
  h.HintPopRate();
  // Half of the 0.2 s shrink: already smaller, but not closed yet.
  seconds(0.1);
  EXPECT_TRUE(h.popRate->activeSelf());
  EXPECT_LT(anim->content->transform().localScale().x, 1.0f);
  seconds(0.2);
  EXPECT_FALSE(h.popRate->activeSelf()) << "closed at the end of the shrink";
  h.ShowPopRateUs(false);
  // The last shrink left the content small, so opening must restore the scale itself.
  EXPECT_EQ(anim->content->transform().localScale(), glm::vec3(1.0f)) << "full size at once";
  h.HintPopRate();
  seconds(0.1);
  // Reopened halfway through the shrink, which has to cancel the close still under way.
  h.ShowPopRateUs(false);
  // Well past the moment when the old shrink would have hidden the popup.
  seconds(0.5);
  EXPECT_TRUE(h.popRate->activeSelf());
  EXPECT_EQ(anim->content->transform().localScale(), glm::vec3(1.0f));
}

TEST_F(HudTest, UnlockCarNoticeHandsTheCarToTheMenu) {
  // A minimal menu scene whose one object serves as proof that the scene was really loaded.
  world->scenes().add("Menu", 1, [](core::World& w) { w.createObject("MenuRoot"); });
  UIGamePlay& h = hud();
  frames(1);
  h.ShowPopNotiUnlockCar(3);
  EXPECT_TRUE(h.popNotiUnlockCar->activeSelf());
  EXPECT_EQ(h.levelCarNoticeUnlock, 3);
  // Closing the notice passes the car number to the GameManager and switches to the menu; the
  // manager outlives the change, so the checks read from it.
  h.HintPopNotiUnlockCar();
  frames(1);
  EXPECT_TRUE(state::GameManager::instance->checkUnlockCar);
  EXPECT_EQ(state::GameManager::instance->levelCarNoticeUnlock, 3);
  EXPECT_NE(world->findObject("MenuRoot"), nullptr);
}

TEST_F(HudTest, CrackShowsForTwoSecondsOfGameTime) {
  UIGamePlay& h = hud();
  frames(1);
  h.CallEffCrack();
  EXPECT_TRUE(h.effCrack->activeSelf());
  // 1.9 s and then 0.2 s more bracket the two-second limit from both sides.
  seconds(1.9);
  EXPECT_TRUE(h.effCrack->activeSelf());
  seconds(0.2);
  EXPECT_FALSE(h.effCrack->activeSelf());
}

TEST_F(HudTest, HeartSinksIntoPlaceAndIsRemoved) {
  HeartControll* heart = nullptr;
  {
    core::World::BuildScope scope(*world);
    heart = &widget("Heart").addComponent<HeartControll>();
  }
  frames(1);
  heart->CallStart(onCanvas({10, 20}));
  // The heart starts 50 units above its target, at 70 for a target height of 20, and sinks from
  // there.
  EXPECT_EQ(ui::frameOf(heart->gameObject())->origin, onCanvas({10, 70}));
  seconds(5.1);
  EXPECT_EQ(ui::frameOf(heart->gameObject())->origin, onCanvas({10, 20}));
  // The removal is checked one frame later, and the search includes inactive objects, so merely
  // hiding the heart would not pass.
  heart->CallDistroy();
  frames(1);
  EXPECT_EQ(world->findObjectIncludingInactive("Heart"), nullptr);
}

}  // namespace
}  // namespace velmora::game::level::testing
