// The derby run on a small scene of the derby's own builders: the start-up, the countdown,
// chances, the rockets' target and popup, the win with its reward, the trial.
#include <limits>

#include <gtest/gtest.h>

#include "derby/derby_fixture.h"
#include "engine/physics/layers.h"
#include "game/derby/rocket.h"

namespace velmora::game::derby {
namespace {

using state::Prefs;
namespace vehicle = engine::vehicle;

// Adds nothing to DerbyWorld. Each test calls startDerby first, since player() and opponent() read
// the manager that the latest call stored.
class DerbyRunTest : public testing::DerbyWorld {};

TEST_F(DerbyRunTest, StartsHeldWithTheOpponentsPlacedAndNamed) {
  // The pair is switched off before the run is built, so the check below passes only if start-up
  // switches it on again.
  engine::physics::setLayerCollision(8, 10, false);
  DerbyModeIGM& m = startDerby(3);
  frames(2);
  EXPECT_TRUE(engine::physics::layersCollide(8, 10)) << "the derby lets the car layers collide again";
  ASSERT_EQ(m.AICar.size(), 3u);
  EXPECT_EQ(m.AICar[2]->name(), "opponent Car2");
  EXPECT_EQ(m.positionpanel[1]->name(), "PositionPanel 1");
  EXPECT_EQ(m.CarsLeftText->text, "3");
  EXPECT_EQ(m.ChancesLeftText->text, "2");
  EXPECT_EQ(m.textNumberRocket->text, "1");
  // Until the countdown ends the player is held twice over: the controller takes no input and the
  // body is locked along z.
  EXPECT_FALSE(m.Player->getComponent<vehicle::CarController>()->acceptsInput());
  EXPECT_TRUE(m.Player->getComponent<engine::physics::RigidBody>()->locks().positionZ);
  auto* ai = m.AICar[0]->getComponent<vehicle::AiCarController>();
  EXPECT_TRUE(ai->derbyMode());
  EXPECT_EQ(ai->mode(), vehicle::DriverMode::FollowWaypoints);
  EXPECT_EQ(ai->target(), m.Player.get());
  EXPECT_FALSE(m.btnRocket->interactable);
  run(2.1f);
  // Which opponent is drawn is left open, so the test counts the chasers instead of looking at one
  // car.
  int chasing = 0;
  for (auto& car : m.AICar)
    chasing += car->getComponent<vehicle::AiCarController>()->mode() == vehicle::DriverMode::ChaseTarget;
  EXPECT_EQ(chasing, 1) << "one chaser is drawn 2 s after start";
}

TEST_F(DerbyRunTest, CountdownReleasesTheCarsAtStartAndTheTimerASecondLater) {
  DerbyModeIGM& m = startDerby();
  frames(2);
  m.startTheRace();
  m.startTheRace();  // the popup's button and the video's reward: one countdown
  // The extra 0.02 s puts this look just past the one-second step, and the next one 3 s later, at
  // START.
  run(1.02f);
  EXPECT_EQ(m.StartRaceText->text, " 3 ");
  run(3.0f);
  EXPECT_EQ(m.StartRaceText->text, " START ");
  EXPECT_TRUE(m.Player->getComponent<vehicle::CarController>()->acceptsInput());
  EXPECT_FALSE(m.AICar[0]->getComponent<engine::physics::RigidBody>()->locks().positionZ);
  EXPECT_TRUE(m.btnRocket->interactable);
  EXPECT_FALSE(m.startGame);
  // Taken at START, when the cars are already free but startGame is still false. The timer must
  // read the same a second later, when startGame turns true.
  const float before = m.timer;
  run(1.0f);
  EXPECT_EQ(m.StartRaceText->text, "  ");
  EXPECT_TRUE(m.startGame);
  EXPECT_NEAR(m.timer, before, 0.05f) << "the clock stood still until now";
}

TEST_F(DerbyRunTest, TwoChancesThenTheThirdFallFails) {
  DerbyModeIGM& m = startDerby();
  frames(2);
  // Below full health, so that a repair on the way back to the start would show.
  player().Health = 50;
  for (const char* left : {"1", "0"}) {
    // Moved away first, so that x = 0, the first spawn point of buildLevel, proves the car was put
    // back.
    m.Player->transform().setPosition({30, 5, 30});
    m.playerHit();
    EXPECT_EQ(m.ChancesLeftText->text, left);
    EXPECT_NEAR(m.Player->transform().position().x, 0.0f, 1e-3f) << "back at the start";
    EXPECT_FALSE(m.GameFinished);
  }
  EXPECT_EQ(player().Health, 50) << "a chance does not repair";
  m.playerHit();
  EXPECT_EQ(m.StartRaceText->text, "Vehicle Destroyed");
  EXPECT_EQ(m.StartRaceText->color, glm::vec4(1, 0, 0, 1));
  EXPECT_TRUE(m.GameFinished);
  // The panel follows the third fall after a delay: still closed at 1.4 s, open at 1.6 s.
  run(1.4f);
  EXPECT_FALSE(m.MissionFailPanel->activeSelf());
  run(0.2f);
  EXPECT_TRUE(m.MissionFailPanel->activeSelf());
  EXPECT_EQ(Prefs::GetInt("LvlFailedAdCallDB", 0), 1);
}

// One outcome a run: a win then the last fall, or a wreck then the last opponent gone, opens
// exactly the first outcome's panel; the car that falls with no chance left stops where it fell.
TEST_F(DerbyRunTest, TheFirstOutcomeStandsAndTheLastFallStopsTheCar) {
  for (const bool winFirst : {true, false}) {
    SCOPED_TRACE(winFirst ? "the last fall after the win" : "the last opponent after the wreck");
    DerbyModeIGM& m = startDerby(1);
    frames(2);
    m.startRace();
    // With no chances left, one playerHit is already the last fall.
    m.TotalChancesleft = 0;
    if (winFirst) m.RemoveCar(m.AICar[0].get());
    m.Player->transform().setPosition({30, -5, 30});
    m.playerHit();
    if (!winFirst) {
      // One second is shorter than the wait before the fail panel, so the last opponent goes while
      // the loss is still pending.
      run(1.0f);
      m.RemoveCar(m.AICar[0].get());
    }
    auto* body = m.Player->getComponent<engine::physics::RigidBody>();
    // Longer than the delay of either panel, about 3 s for a win and 1.5 s for a loss, so a
    // wrongly opened second panel would show by now.
    run(4.0f);
    EXPECT_EQ(m.outcome(), winFirst ? level::RunOutcome::Won : level::RunOutcome::Lost);
    EXPECT_EQ(m.MissionCompletePanel->activeSelf(), winFirst);
    EXPECT_EQ(m.MissionFailPanel->activeSelf(), !winFirst);
    EXPECT_NEAR(m.Player->transform().position().y, -5.0f, 0.01f) << "the car stops where it fell";
    EXPECT_NEAR(glm::length(body->velocity()), 0.0f, 1e-3f);
    EXPECT_FALSE(m.chaseCamera->enabled()) << "the view holds on the arena";
    if (winFirst) {
      EXPECT_NE(m.StartRaceText->text, "Vehicle Destroyed");
    }
  }
}

TEST_F(DerbyRunTest, RocketGoesToTheLowestHealthEarliestOnTies) {
  DerbyModeIGM& m = startDerby(3);
  frames(2);
  struct Case {
    int h0, h1, h2, want;
  };
  // In the second case cars 1 and 2 tie at 60 and car 1 is wanted; in the last, cars 0 and 1 tie
  // at 40 and car 0 is wanted.
  for (const Case& c : {Case{100, 100, 100, 0}, Case{100, 60, 60, 1}, Case{50, 70, 30, 2}, Case{40, 40, 90, 0}}) {
    opponent(0).Health = c.h0;
    opponent(1).Health = c.h1;
    opponent(2).Health = c.h2;
    EXPECT_EQ(m.GetCarAITarget(), m.AICar[static_cast<std::size_t>(c.want)].get())
        << c.h0 << " " << c.h1 << " " << c.h2;
  }
}

TEST_F(DerbyRunTest, NoRocketsOrNoOpponentOpensThePopupAndChangesNothing) {
  DerbyModeIGM& m = startDerby(1);
  frames(2);
  // Spends the one rocket a run starts with. The count of Rocket components stays at 1 below
  // because the next click fires none.
  m.ClickButtonRocket();
  EXPECT_EQ(m.numberRocket, 0);
  EXPECT_EQ(world->findAll<Rocket>().size(), 1u);
  EXPECT_FALSE(m.popRocket->activeSelf());
  m.ClickButtonRocket();
  EXPECT_TRUE(m.popRocket->activeSelf());
  EXPECT_EQ(world->findAll<Rocket>().size(), 1u);
  // Closed by hand, so that the last check sees a new opening and not the one above.
  m.popRocket->setActive(false);
  // One rocket in stock again, so only the lack of a target can open the popup.
  m.EarnRocket();
  // Emptied directly, since taking the last car out through RemoveCar would win the run.
  m.AICar.clear();
  m.ClickButtonRocket();
  EXPECT_TRUE(m.popRocket->activeSelf()) << "no opponent left to aim at";
  EXPECT_EQ(m.numberRocket, 1);
}

TEST_F(DerbyRunTest, TheVideoGivesTwoRocketsAndStartsTheCountdown) {
  DerbyModeIGM& m = startDerby();
  frames(2);
  m.WatchAdsGetRocketSuccess();
  // The one rocket from the start plus two.
  EXPECT_EQ(m.numberRocket, 3);
  EXPECT_EQ(m.textNumberRocket->text, "3");
  EXPECT_FALSE(m.startingPopup->activeSelf());
  EXPECT_TRUE(m.countdownStarted());
}

TEST_F(DerbyRunTest, LastOpponentGoneWinsWithTheCoinsAndFiveHundred) {
  for (bool trial : {false, true}) {
    SCOPED_TRACE(trial ? "trial" : "derby");
    // Saved values outlast a run, so both are reset for each pass; otherwise the count of 1 from
    // the derby pass would still stand in the trial.
    Prefs::SetInt("UnlockedDerbyLevels", 0);
    Prefs::SetInt("LvlCompleteAdCallDB", 0);
    DerbyModeIGM& m = startDerby(2, trial);
    frames(2);
    level::UIGamePlay::instance->pointsGamePlay = 100;
    m.points = 999;  // a previous value does not count
    m.RemoveCar(m.AICar[0].get());
    EXPECT_EQ(m.CarsLeftText->text, "1");
    EXPECT_EQ(m.StartRaceText->text, "Opponent Destroyed");
    EXPECT_FALSE(m.GameFinished);
    // Slot 0 again: the first removal took its car out of AICar, so the remaining opponent moved
    // up.
    m.RemoveCar(m.AICar[0].get());
    EXPECT_TRUE(m.GameFinished);
    run(2.9f);
    EXPECT_FALSE(m.MissionCompletePanel->activeSelf());
    run(0.2f);
    EXPECT_TRUE(m.MissionCompletePanel->activeSelf());
    // 100 picked up in the run plus 500 for the win; the 999 set above is overwritten.
    EXPECT_EQ(m.points, 600);
    EXPECT_EQ(Prefs::GetInt("LvlCompleteAdCallDB", 0), trial ? 0 : 1);
    EXPECT_EQ(Prefs::GetInt("UnlockedDerbyLevels", 0), 0) << "level 1 is the last of this one-level scene";
    if (trial) {
      EXPECT_FALSE(m.NextBTN->activeSelf()) << "a trial is one run";
      EXPECT_TRUE(m.unlockModeButton->activeSelf());
      m.WatchAdsUnlockModeSuccess();
      EXPECT_EQ(Prefs::GetInt("modelocks", 0), 1);
    }
  }
}

// Coins picked up in the run, the reward and its tripled form all stop at the top of the range,
// and so does the saved total they are paid into.
TEST_F(DerbyRunTest, PickedUpCoinsAndTheRewardSaturate) {
  constexpr int kTop = std::numeric_limits<int>::max();
  DerbyModeIGM& m = startDerby(1);
  frames(2);
  auto& hud = *level::UIGamePlay::instance;
  // Leaves room for one more point, so the second coin has to be cut off at the top.
  hud.pointsGamePlay = kTop - 1;
  hud.EarnCoinGameplay();
  hud.EarnCoinGameplay();
  EXPECT_EQ(hud.pointsGamePlay, kTop);
  m.RemoveCar(m.AICar[0].get());
  run(3.1f);
  ASSERT_TRUE(m.MissionCompletePanel->activeSelf());
  EXPECT_EQ(m.points, kTop);
  // Set once the panel is open, with room for only 10 more, so paying in the reward must stop at
  // the top instead of wrapping round.
  Prefs::SetInt("TotalPoints", kTop - 10);
  m.WatchAdsX2RewardSuccess();
  EXPECT_EQ(Prefs::GetInt("TotalPoints"), kTop);
}

TEST_F(DerbyRunTest, HealthPickUpsComeOneAtATime) {
  DerbyModeIGM& m = startDerby();
  frames(2);
  m.startRace();
  // buildLevel sets a pick-up every 5 s, counted here from startRace: none at 4.9 s, one at 5.1 s,
  // at the level's only health point, z = -20.
  run(4.9f);
  EXPECT_EQ(world->findObject("HealthPickUp"), nullptr);
  run(0.2f);
  EXPECT_NE(world->findObject("HealthPickUp"), nullptr);
  EXPECT_EQ(world->findObject("HealthPickUp")->transform().position().z, -20.0f);
}

}  // namespace
}  // namespace velmora::game::derby
