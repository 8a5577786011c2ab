// The online derby on a small scene of the derby's own builders: the joining, the leaderboard and
// the rank as cars are destroyed, the defeat that still ends on the result panel, the clock past
// zero, the closing arena, and the cars' out-of-zone damage.
#include <set>
#include <stdexcept>

#include <gtest/gtest.h>

#include "derby/derby_fixture.h"
#include "game/derby/ai_derby_online_script.h"
#include "game/derby/box_warning.h"
#include "game/derby/derby_mode_online_manager.h"
#include "game/derby/player_derby_online_script.h"
#include "game/derby/profile_car.h"
#include "game/state/game_manager.h"

namespace velmora::game::derby {
namespace {

using state::Prefs;
namespace vehicle = engine::vehicle;

// Plays the online match in simulated time and checks the names, ranks, messages and panels the
// manager shows. A test starts with startOnline(), which sets the manager pointer that board()
// reads, and then runs through the joining, since the opponents come in over several seconds.
// After that, wrecks, defeats and zone crossings are made by calling the scripts directly, so rank
// and rows can be checked with no frame in between. Simulated time passes only where a delay is
// itself under test, such as a message, the closing arena or the repeated damage.
class OnlineDerbyTest : public testing::DerbyWorld {
 protected:
  DerbyModeOnlineManager& startOnline() {
    auto& m = startRun<DerbyModeOnlineManager, AIDerbyOnlineScript, PlayerDerbyOnlineScript>(5, false, 5,
                                                                                             state::Mode::DerbyOnline);
    online = &m;
    core::GameObject& box = world->createObject("boxWarning");
    box.transform().setLocalScale({100, 8, 60});
    box.addComponent<BoxWarning>();
    m.boxWarning = &box;
    // These frames must pass before the names are replaced, or the start would overwrite them. Six
    // names for five opponents leave one undrawn.
    frames(2);
    // After the game state's own start, which reads the list from the assets.
    state::GameManager::instance->listNameAICar = {"Ana", "Ben", "Cy", "Dee", "Eli", "Fay"};
    return m;
  }
  // The names on the leaderboard, top to bottom; destroyed rows marked with a '*'.
  std::string board() const {
    std::string out;
    // The order of the child objects is the ranking itself, so walking them in sequence gives the
    // board from first to last.
    for (const auto* ch : online->profileCarParentGamePlay->transform().children()) {
      const auto* row = ch->gameObject().getComponent<ProfileCar>();
      out += (out.empty() ? "" : " ") + row->nameCar + (row->destroyed() ? "*" : "");
    }
    return out;
  }
  // Ends just after the joining: the first test finds all five cars by 7.05 s and the overlay gone
  // by 8.55 s.
  void joined() { run(8.6f); }
  // Finds an opponent by its id, 1 to 5, wrecked ones included. It returns a reference, so an
  // unknown id throws instead of giving null.
  AIDerbyOnlineScript& car(int id) {
    for (auto* s : world->findAll<AIDerbyOnlineScript>())
      if (s->IDAICar == id) return *s;
    throw std::runtime_error("no car");
  }
  // Wrecks the car within the call, with no frame run, so the caller can check rank, rows and
  // message on the next line.
  void destroy(int id) {
    AIDerbyOnlineScript& c = car(id);
    c.Health = 0;
    c.CheckExplodeCarAI();
  }
  DerbyModeOnlineManager* online = nullptr;
};

TEST_F(OnlineDerbyTest, OpponentsJoinOneByOneAndTheCountdownWaitsForTheLast) {
  DerbyModeOnlineManager& m = startOnline();
  frames(2);
  EXPECT_EQ(m.currentLevel, 5);
  EXPECT_TRUE(m.loading1->activeSelf());
  EXPECT_EQ(board(), "You");
  EXPECT_EQ(m.rankPlayer, 6);
  // Asked for while the opponents are still joining, so the request has to be held: the text stays
  // empty until the overlay goes, and only then does " 3 " appear.
  m.startTheRace();
  // The checks fall at 1.05, 2.55 and 7.05 s. That fits joins 1.5 s apart starting at about 1 s,
  // with the fifth at about 7 s.
  run(1.05f);
  EXPECT_EQ(m.AICar.size(), 1u);
  run(1.5f);
  EXPECT_EQ(m.AICar.size(), 2u);
  run(4.5f);
  EXPECT_EQ(m.AICar.size(), 5u);
  EXPECT_TRUE(m.loading1->activeSelf()) << "the overlay stays 1.5 s after the fifth";
  EXPECT_EQ(m.StartRaceText->text, "") << "no countdown while players join";
  run(1.5f);
  EXPECT_FALSE(m.loading1->activeSelf());
  ASSERT_EQ(m.listCurrentName.size(), 5u);
  std::set<std::string> names(m.listCurrentName.begin(), m.listCurrentName.end());
  EXPECT_EQ(names.size(), 5u) << "drawn without repeats";
  std::string joinedOrder;
  for (const auto& n : m.listCurrentName) joinedOrder += n + " ";
  // The loop leaves a space after each name, hence the one added to board(). Each newcomer goes in
  // below the earlier ones and above the player, who stays last.
  EXPECT_EQ(board() + " ", joinedOrder + "You ");
  EXPECT_EQ(m.CarsLeftText->text, "5");
  for (int id = 1; id <= 5; ++id) EXPECT_EQ(car(id).nameCar, m.listCurrentName[static_cast<std::size_t>(id - 1)]);
  run(1.05f);
  EXPECT_EQ(m.StartRaceText->text, " 3 ") << "the countdown asked for during the joining follows it";
}

TEST_F(OnlineDerbyTest, RankAndRowsAsOpponentsAreDestroyedEachCountedOnce) {
  DerbyModeOnlineManager& m = startOnline();
  frames(2);
  joined();
  const std::vector<std::string> n = m.listCurrentName;
  // The player starts sixth. One wreck leaves five cars running, and one live opponent, n[4], also
  // drops below the player, so the rank goes from 6 to 4 and not to 5.
  destroy(2);
  EXPECT_EQ(m.rankPlayer, 4);
  EXPECT_EQ(board(), n[0] + " " + n[2] + " " + n[3] + " You " + n[4] + " " + n[1] + "*");
  EXPECT_EQ(m.StartRaceText->text, n[1] + " Destroyed");
  EXPECT_EQ(m.CarsLeftText->text, "4");
  // A wreck reported again (hit again while wrecked) is counted once.
  m.RemoveCar(&car(2).gameObject());
  m.RemoveCar(&car(2).gameObject(), 2, n[1]);
  EXPECT_EQ(m.countCarDestroy, 1);
  EXPECT_EQ(m.rankPlayer, 4);
  for (int id : {4, 1, 5}) destroy(id);
  EXPECT_EQ(m.rankPlayer, 1) << "6 -> 4 -> 2 -> 1 -> 1";
  EXPECT_TRUE(m.theMatchIsOver == false) << "four of six down";
  destroy(3);
  EXPECT_TRUE(m.theMatchIsOver);
  // A new wreck goes directly under the cars still running, so the rows read from latest to
  // earliest. The cars went down in the order 2, 4, 1, 5, 3, which puts n[2] on top and n[1] at
  // the bottom.
  EXPECT_EQ(board(), "You " + n[2] + "* " + n[4] + "* " + n[0] + "* " + n[3] + "* " + n[1] + "*");
  EXPECT_TRUE(m.GameFinished);
  // Set after the match is already over, yet it counts in the 540 below, so the total is worked
  // out during the wait and not at the last wreck.
  level::UIGamePlay::instance->pointsGamePlay = 40;
  run(3.05f);
  EXPECT_TRUE(m.MissionCompletePanel->activeSelf());
  EXPECT_EQ(m.textRankPlayerComplete->text, "1");
  EXPECT_EQ(m.points, 540) << "coins + 500";
  EXPECT_EQ(Prefs::GetInt("UnlockedDerbyLevels", 0), 0) << "the online match unlocks nothing";
}

// The player's row and rank stay as the wreck left them: an opponent wrecked later goes above it.
TEST_F(OnlineDerbyTest, DefeatAfterTwoEndsOnTheResultPanelAndLaterWrecksLeaveTheRank) {
  struct Case {
    bool wreckAfter;
    const char* rank;
  };
  for (const Case& c : {Case{false, "4"}, Case{true, "4"}}) {
    SCOPED_TRACE(c.wreckAfter ? "an opponent wrecked after the player" : "nothing after");
    DerbyModeOnlineManager& m = startOnline();
    frames(2);
    joined();
    destroy(1);
    destroy(2);
    player().Health = 10;
    m.MissionFail();
    m.MissionFail();  // the wreck falls out too: one defeat
    // Two of the six cars are already down, so the player finishes as the last of the remaining
    // four.
    EXPECT_EQ(m.rankPlayer, 4);
    EXPECT_EQ(m.StartRaceText->text, "You Destroyed");
    EXPECT_EQ(m.StartRaceText->color, glm::vec4(1, 0, 0, 1));
    // Compares from the player's row down only, leaving the order of the live opponents above it
    // open. The player's row sits over the two earlier wrecks, the later of them first.
    EXPECT_EQ(board().substr(board().find("You")), "You* " + m.listCurrentName[1] + "* " + m.listCurrentName[0] + "*");
    if (c.wreckAfter) {
      run(1.0f);
      destroy(3);
      EXPECT_EQ(m.rankPlayer, 4);
      EXPECT_EQ(board().substr(board().find("You")),
                "You* " + m.listCurrentName[1] + "* " + m.listCurrentName[0] + "*");
      EXPECT_EQ(m.StartRaceText->text, m.listCurrentName[2] + " Destroyed");
    }
    // The case with a later wreck has already used 1 s, so both cases look at the panels 3.05 s
    // after the defeat. The later wreck must not put the result off.
    run(c.wreckAfter ? 2.05f : 3.05f);
    EXPECT_FALSE(m.MissionFailPanel->activeSelf()) << "no fail panel online";
    EXPECT_TRUE(m.MissionCompletePanel->activeSelf());
    EXPECT_EQ(m.textRankPlayerComplete->text, c.rank);
    EXPECT_EQ(m.points, 500) << "the reward whatever the rank";
  }
}

// A message stays its full two seconds, even when the one before it was still up.
TEST_F(OnlineDerbyTest, YouDestroyedStaysItsFullTime) {
  DerbyModeOnlineManager& m = startOnline();
  frames(2);
  joined();
  destroy(1);
  run(1.5f);
  m.MissionFail();
  // The first message would end 2 s after the wreck, which is 0.5 s into this wait. A leftover
  // timer from it would clear the new text here. The next checks fall 1.9 s and 2.1 s after the
  // defeat, on either side of its own two seconds.
  run(1.0f);
  EXPECT_EQ(m.StartRaceText->text, "You Destroyed");
  run(0.9f);
  EXPECT_EQ(m.StartRaceText->text, "You Destroyed");
  run(0.2f);
  EXPECT_EQ(m.StartRaceText->text, "");
}

TEST_F(OnlineDerbyTest, ClockRunsPastZeroWithoutTimeOutAndTheArenaClosesAtTimeWarning) {
  DerbyModeOnlineManager& m = startOnline();
  frames(2);
  joined();
  // Hidden by hand first, so the check at the end shows that nothing opened it as the clock passed
  // zero.
  m.timeFinishedPanel->setActive(false);
  m.timer = 180.0f;
  m.startGame = true;
  // The checks at 9.9 s and 10.1 s bracket the moment when 170 s are left on the clock.
  run(9.9f);
  EXPECT_FALSE(m.checkPlayWarning);
  EXPECT_FALSE(m.boxWarning->activeSelf());
  run(0.2f);
  EXPECT_TRUE(m.checkPlayWarning);
  EXPECT_TRUE(m.boxWarning->activeSelf());
  // About 95 s have now run, leaving about 85 of the 170 s of closing: 100 * 85 / 170 = 50. The
  // height keeps its 8.
  run(85.0f);
  EXPECT_NEAR(m.boxWarning->transform().localScale().x, 50.0f, 1.0f) << "half way after half the time";
  EXPECT_NEAR(m.boxWarning->transform().localScale().y, 8.0f, 1e-3f);
  run(86.0f);
  EXPECT_FALSE(m.boxWarning->activeSelf()) << "closed to nothing when the clock reaches 0, scale x "
                                           << m.boxWarning->transform().localScale().x << " timer " << m.timer;
  run(5.0f);
  EXPECT_LT(m.timer, -2.0f);
  EXPECT_EQ(m.TimeShow->text, "00:00");
  EXPECT_FALSE(m.timeFinishedPanel->activeSelf());
  EXPECT_FALSE(m.GameFinished);
}

TEST_F(OnlineDerbyTest, OutOfZoneDamageEveryThreeSecondsUntilBackOrWrecked) {
  DerbyModeOnlineManager& m = startOnline();
  frames(2);
  joined();
  core::GameObject& zone = world->createObject("Zone");
  zone.setTag("WallDestroy");
  AIDerbyOnlineScript& a = car(1);
  a.onTriggerExit(zone);
  EXPECT_EQ(a.Health, 90) << "the first step comes on leaving";
  run(0.5f);
  a.onTriggerEnter(zone);
  run(10.0f);
  EXPECT_EQ(a.Health, 90) << "back within a second: one step";
  // Full health again makes ten steps of 10 end exactly at zero. The steps come at 0, 3, ... 24 s,
  // so nine have fallen by 26.9 s, leaving 10, and the tenth at 27 s wrecks the car.
  a.Health = 100;
  a.onTriggerExit(zone);
  run(26.9f);
  EXPECT_EQ(a.Health, 10);
  EXPECT_FALSE(a.vehicleDestroyed);
  run(0.2f);
  EXPECT_TRUE(a.vehicleDestroyed) << "the tenth step, 27 s after leaving";
  EXPECT_EQ(m.countCarDestroy, 1);

  PlayerDerbyOnlineScript& p = *m.Player->getComponent<PlayerDerbyOnlineScript>();
  p.onTriggerExit(zone);
  EXPECT_TRUE(m.effectWarning->activeSelf());
  EXPECT_EQ(p.Health, 90);
  p.onTriggerEnter(zone);
  EXPECT_FALSE(m.effectWarning->activeSelf());

  // Once five of six are down, the one left loses nothing outside.
  for (int id : {2, 3, 4, 5}) destroy(id);
  ASSERT_TRUE(m.theMatchIsOver);
  p.onTriggerExit(zone);
  run(6.0f);
  EXPECT_EQ(p.Health, 90);
}

TEST_F(OnlineDerbyTest, OpponentsFightEachOtherAndTakePickUps) {
  DerbyModeOnlineManager& m = startOnline();
  frames(2);
  joined();
  AIDerbyOnlineScript& a = car(1);
  AIDerbyOnlineScript& b = car(2);
  // Set to chasing first, so that the return to waypoints after the hit can be seen.
  a.AIControllerScript->setMode(vehicle::DriverMode::ChaseTarget);
  core::Collision hit;
  hit.relativeVelocity = {0, 0, 7};
  hit.other = &b.gameObject();
  a.onCollisionEnter(hit);
  // The callbacks are called by hand, so each car must be told of the hit with the other as its
  // partner. Each takes 10 off its own health.
  hit.other = &a.gameObject();
  b.onCollisionEnter(hit);
  EXPECT_EQ(a.Health, 90);
  EXPECT_EQ(b.Health, 90);
  EXPECT_EQ(a.AIControllerScript->mode(), vehicle::DriverMode::FollowWaypoints) << "a chaser goes back to its path";

  core::GameObject& life = world->createObject("life");
  life.setTag("life");
  // Low enough for the whole gain to show: 15 + 40 = 55.
  a.Health = 15;
  a.onTriggerEnter(life);
  EXPECT_EQ(a.Health, 55);
  EXPECT_FALSE(life.activeSelf());
  (void)m;
}

}  // namespace
}  // namespace velmora::game::derby
