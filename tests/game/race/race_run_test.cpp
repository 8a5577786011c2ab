// The race level run on a small scene built by the race scene's own builders: a flat ground, the
// played level's record with a grid, a checkpoint path and opponent paths, small cars, the
// manager with the shared screens and the race's lights, and the HUD.
#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/render/material.h"
#include "engine/vehicle/ai_car_controller.h"
#include "engine/vehicle/car_controller.h"
#include "game/race/ai_data.h"
#include "game/race/opponent_follow.h"
#include "game/race/player_race_script.h"
#include "game/race/race_mode_igm.h"
#include "game/scenes/race_ui.h"
#include "game/state/prefs.h"
#include "run_fixture/run_fixture.h"

namespace velmora::game::race {
namespace {

using state::Prefs;
namespace vehicle = engine::vehicle;
namespace physics = engine::physics;
namespace core = engine::core;

// Level 4 is therefore the last one, which the arrival cases use to check that nothing further is
// unlocked.
constexpr int kLevels = 4;

// Each test calls startRace, runs frames until the grid is filled or released, then calls the
// manager's handlers directly instead of driving cars to the finish. Some tests build several
// races in a loop, and the helpers below refer to the latest one.
class RaceRunTest : public level::testing::RunWorld {
 protected:
  // Builds the scene with this many opponents on the played level; the first frames start it.
  RaceModeIGM& startRace(int level, int opponents, bool trial = false) {
    // The collision rules are set through free functions and not through the world, so each race
    // begins by clearing what an earlier one set. The grid test then sees the opponent and player
    // layers parted by its own race.
    physics::resetLayerCollisions();
    // The level callback captures this call's parameters by reference, so it may only be used
    // while startRace is running.
    auto& m = buildRun<RaceModeIGM>(
        {.mode = state::Mode::Racing,
         .level = level,
         .levelCount = kLevels,
         .trial = trial,
         .groundMetres = 400.0f,
         .levels = [&](RaceModeIGM& run) { buildLevel(addLevel<LevelDataRaceModeScript>(run, level), opponents); },
         .cars = {level::testing::smallCar()},
         .playerParts =
             [](core::GameObject& car) {
               car.setLayer(RaceModeIGM::kPlayerLayer);
               car.addComponent<PlayerRaceScript>();
             },
         .modeUi = [this](RaceModeIGM& run, const scenes::LevelRunUi& ui,
                          level::UIGamePlay&) { scenes::buildRaceUi(*world, ui, run); }});
    // The race clock runs from the scene's start, the lights included.
    m.useTimer = true;
    // The opponents are listed after the scene is built but before its first frame, which is when
    // the manager turns the list into cars. Each builder makes its own material, so fading one
    // opponent's paint leaves the others as they are.
    for (int k = 0; k < opponents; ++k) {
      m.OpponentPlayers.push_back({"Opponent" + std::to_string(k), [](core::GameObject& root) {
                                     root.setLayer(RaceModeIGM::kOpponentLayer);
                                     vehicle::addCar(root);
                                     root.setTag("opponent");
                                     root.addComponent<vehicle::AiCarController>();
                                     root.addComponent<AiData>().carMaterials = {
                                         engine::render::makeMaterial("Body", {0.8f, 0.1f, 0.1f, 1.0f})};
                                   }});
    }
    manager = &m;
    return m;
  }
  // The grid in a row 4 m apart, the finish 60 m ahead facing +X, and each opponent's path
  // of three waypoints 40 m apart in its own lane.
  void buildLevel(LevelDataRaceModeScript& data, int opponents) {
    // Spawn point 0 is the player's and k + 1 is opponent k's. With 3 opponents the grid stands at
    // x = 0, 4, 8 and 12; opponent 2 starts at x = 12 and its waypoints lie at x = 12, z = 40, 80
    // and 120.
    core::GameObject& rec = data.gameObject();
    for (int k = 0; k <= opponents; ++k)
      data.spawnPoint.emplace_back(
          &point("spawnPoint" + std::to_string(k), rec, {4.0f * static_cast<float>(k), 0.8f, 0.0f}));
    data.checkpoints = &point("checkpoints", rec);
    point("Checkpoint0", *data.checkpoints, {0, 0.8f, 0});
    // The quarter turn gives this checkpoint a heading unlike the grid's, so a respawn that kept
    // the car's own heading would show.
    point("Checkpoint1", *data.checkpoints, {0, 0.8f, 60}).transform().setEulerAngles({0, 90, 0});
    for (int k = 0; k < opponents; ++k) {
      core::GameObject& path = point("Path" + std::to_string(k), rec);
      for (int i = 1; i <= 3; ++i)
        point("Waypoint" + std::to_string(i), path,
              {4.0f * static_cast<float>(k + 1), 0.8f, 40.0f * static_cast<float>(i)});
      data.waypoints.emplace_back(&path);
    }
    data.totalAICars = opponents;
    data.LevelTimer = 90.0f;
  }
  core::GameObject& player() { return *manager->Player; }
  // There is no bounds check: at least one frame must have run, and k must be below the number of
  // opponents asked for.
  core::GameObject& opponent(int k) { return *manager->AICar[static_cast<std::size_t>(k)]; }
  // The grid faces +Z, so a lock on that axis is what keeps a car from rolling forward before
  // green.
  static bool heldOnZ(core::GameObject& car) { return car.getComponent<physics::RigidBody>()->locks().positionZ; }
  // Gives one letter per light in the order of Lights; a sprite that is neither red nor green
  // reads as '-'.
  std::string lightsShown() {
    std::string out;
    for (auto& l : manager->Lights)
      out += l->sprite.path == "Icons/light_red" ? 'R' : (l->sprite.path == "Icons/light_green" ? 'G' : '-');
    return out;
  }

  // Null until startRace, which points it at the newest race; the fixture does not own it.
  RaceModeIGM* manager = nullptr;
};

TEST_F(RaceRunTest, TheGridIsHeldUnderTheLightsAndReleasedAtGreen) {
  RaceModeIGM& m = startRace(2, 3);
  frames(1);
  EXPECT_FALSE(physics::layersCollide(RaceModeIGM::kOpponentLayer, RaceModeIGM::kPlayerLayer));
  ASSERT_EQ(m.AICar.size(), 3u);
  EXPECT_EQ(opponent(2).transform().position().x, 12.0f) << "opponent k starts on spawn point k + 1";
  // Paths are handed out by index, so opponent 1 must drive Path1.
  EXPECT_EQ(opponent(1).getComponent<vehicle::AiCarController>()->waypointContainer()->name(), "Path1");
  EXPECT_FALSE(m.controlButtons->activeSelf());
  struct Step {
    float atSeconds;
    bool panel;
    const char* lights;
    bool released;
  };
  // The times sit just before and after each change, to pin it without depending on an exact
  // frame. The cars are released between 5.45 s and 5.6 s, together with the green lights and the
  // control buttons, while the panel stays up for about two seconds more.
  const Step steps[] = {{0.9f, false, "----", false}, {1.1f, true, "----", false}, {2.6f, true, "R---", false},
                        {3.6f, true, "RR--", false},  {4.6f, true, "RRR-", false}, {5.45f, true, "RRR-", false},
                        {5.6f, true, "GGGG", true},   {7.6f, true, "GGGG", true},  {7.8f, false, "GGGG", true}};
  // The frame already run counts as 0.02 s, so the first wait is 0.88 s and each check falls at
  // its time from the start of the scene.
  float now = 0.02f;
  for (const Step& s : steps) {
    run(s.atSeconds - now);
    now = s.atSeconds;
    EXPECT_EQ(m.LightsPanel->activeSelf(), s.panel) << s.atSeconds;
    EXPECT_EQ(lightsShown(), s.lights) << s.atSeconds;
    EXPECT_EQ(heldOnZ(player()), !s.released) << s.atSeconds;
    EXPECT_EQ(heldOnZ(opponent(0)), !s.released) << s.atSeconds;
    EXPECT_EQ(opponent(2).getComponent<vehicle::CarController>()->acceptsInput(), s.released) << s.atSeconds;
    EXPECT_EQ(m.controlButtons->activeSelf(), s.released) << s.atSeconds;
  }
  run(4.0f);
  EXPECT_GT(opponent(0).transform().position().z, 5.0f) << "released, the opponents drive their paths";
}

TEST_F(RaceRunTest, ArrivalsDecideTheRace) {
  struct Case {
    int opponents, level;
    std::vector<int> arrivals;  // the finish line's counter at each player arrival (opponent arrivals between)
    bool won;
    int reward;
  };
  const Case cases[] = {{0, 1, {0}, true, 50},
                        {2, 3, {0}, true, 50},
                        {2, 4, {0}, true, 100},
                        {1, 2, {1}, false, 0},
                        {3, 2, {2}, false, 0}};
  for (const Case& c : cases) {
    // Both values are written by a finished race, so they are cleared for each case; otherwise an
    // earlier win or defeat could satisfy the checks below.
    Prefs::SetInt("UnlockedRaceLevels", 0);
    Prefs::SetInt("LvlFailedAdCallDB", 0);
    RaceModeIGM& m = startRace(c.level, c.opponents);
    // Six seconds is past green, so the cars accept input by now and the later checks show that
    // the finish takes it away.
    run(6.0f);
    // The first entry is both the counter the player arrives with and the number of opponents sent
    // over the line before. For {3, 2, {2}}, opponents 0 and 1 arrive with 0 and 1, then the
    // player with 2 and loses.
    const int position = c.arrivals.front();
    for (int k = 0; k < position; ++k) m.CheckPosition(k, 1, &opponent(k));
    m.CheckPosition(position, 0, &player());
    EXPECT_TRUE(m.GameFinished);
    EXPECT_EQ(m.MissionCompletePanel->activeSelf(), c.won) << c.opponents << " " << position;
    EXPECT_EQ(m.MissionFailPanel->activeSelf(), !c.won);
    EXPECT_FALSE(player().getComponent<vehicle::CarController>()->acceptsInput());
    EXPECT_FALSE(m.controlButtons->activeSelf());
    if (c.won) {
      EXPECT_EQ(m.points, c.reward);
      // The last level unlocks nothing and hides Next.
      EXPECT_EQ(Prefs::GetInt("UnlockedRaceLevels"), c.level < kLevels ? c.level + 1 : 0);
      EXPECT_EQ(m.NextBTN->activeSelf(), c.level < kLevels);
    } else {
      EXPECT_EQ(m.LevelFailInfo->text, "Opponent Wins...");
      EXPECT_EQ(Prefs::GetInt("UnlockedRaceLevels"), 0) << "a defeat unlocks nothing";
      EXPECT_EQ(Prefs::GetInt("LvlFailedAdCallDB"), 1);
      EXPECT_FALSE(opponent(0).getComponent<vehicle::CarController>()->acceptsInput()) << "every arriving car stops";
    }
    // Decided: the reset button and the hazards do nothing more.
    const glm::vec3 at = player().transform().position();
    m.ResetCar();
    player().getComponent<PlayerRaceScript>()->Respawn();
    EXPECT_EQ(player().transform().position(), at);
    EXPECT_EQ(level::UIGamePlay::instance->currentLives, 5);
  }
}

TEST_F(RaceRunTest, TheTrialWritesNoMarkersAndUnlocksNothing) {
  for (bool won : {true, false}) {
    Prefs::SetInt("UnlockedRaceLevels", 0);
    RaceModeIGM& m = startRace(kLevels, 1, true);
    run(6.0f);
    if (!won) m.CheckPosition(0, 1, &opponent(0));
    m.CheckPosition(won ? 0 : 1, 0, &player());
    EXPECT_EQ(m.MissionCompletePanel->activeSelf(), won);
    if (won) {
      EXPECT_FALSE(m.NextBTN->activeSelf()) << "a trial is one run: no Next";
    }
    EXPECT_EQ(Prefs::GetInt("UnlockedRaceLevels"), 0);
    // The default of -1 tells a key that was never written from one that holds 0.
    EXPECT_EQ(Prefs::GetInt("LvlCompleteAdCallDB", -1), -1);
    EXPECT_EQ(Prefs::GetInt("LvlFailedAdCallDB", -1), -1);
  }
}

TEST_F(RaceRunTest, PausesAlternateThePauseCounter) {
  struct Case {
    int before, after;
  };
  // Values below 1 go up by one and values of 1 or more return to 0, so a stray 5 or -3 finds its
  // way back to the 0, 1 alternation.
  const Case cases[] = {{0, 1}, {1, 0}, {5, 0}, {-3, -2}};
  for (const Case& c : cases) {
    Prefs::SetInt("pausead", c.before);
    Prefs::SetInt("PauseAdCallDB", 0);
    RaceModeIGM& m = startRace(1, 1);
    // The panel is hidden until the pause, so the lookup has to include inactive objects.
    core::GameObject& pausePanel = *world->findObjectIncludingInactive("PausePanel");
    // A pause on the grid holds the lights; this one is the counted pause.
    run(3.0f);
    m.PauseButton(&pausePanel);
    EXPECT_TRUE(pausePanel.activeSelf());
    EXPECT_EQ(world->timeScale(), 0.0f);
    EXPECT_EQ(Prefs::GetInt("pausead"), c.after) << c.before;
    EXPECT_EQ(Prefs::GetInt("PauseAdCallDB"), 1);
    m.ResumeButton(&pausePanel);
    EXPECT_EQ(world->timeScale(), 1.0f);
  }
}

TEST_F(RaceRunTest, RespawnFacesTheCheckpointAndTimeOutIsFree) {
  RaceModeIGM& m = startRace(1, 1);
  run(6.0f);
  auto& script = *player().getComponent<PlayerRaceScript>();
  // Stands in for driving there: PosReset is where the reset puts the car, and path[1] is
  // Checkpoint1 at z = 60.
  script.PosReset = script.path[1];
  // The speed has to be dropped by the reset. At about 20.6 m/s a 0.02 s frame would carry the car
  // some 0.41 m, outside the 0.3 m allowed below.
  player().getComponent<physics::RigidBody>()->setVelocity({5, 0, 20});
  m.ResetCar();
  frames(1);
  EXPECT_NEAR(glm::distance(player().transform().position(), glm::vec3(0, 0.8f, 60)), 0.0f, 0.3f);
  EXPECT_NEAR(player().transform().eulerAngles().y, 90.0f, 1.0f) << "the checkpoint's own heading";
  EXPECT_EQ(level::UIGamePlay::instance->currentLives, 4);
  // Less than one frame is left, so the countdown runs out within the next two frames.
  m.timer = 0.01f;
  frames(2);
  EXPECT_TRUE(m.timeFinishedPanel->activeSelf());
  EXPECT_EQ(world->timeScale(), 0.0f);
  m.ExtraTimeBTN();
  EXPECT_EQ(world->timeScale(), 1.0f) << "no video: the extra minute is given at once";
  EXPECT_GT(m.timer, 59.0f);
  EXPECT_FALSE(m.timeFinishedPanel->activeSelf());
}

TEST_F(RaceRunTest, GivingUpWithNoLivesShowsTheFailPanel) {
  RaceModeIGM& m = startRace(1, 1);
  run(6.0f);
  level::UIGamePlay::instance->currentLives = 0;
  // With no lives left this call stops time and the race clock instead of putting the car back;
  // LevelFailLives then starts time again and shows the result.
  player().getComponent<PlayerRaceScript>()->Respawn();
  EXPECT_EQ(world->timeScale(), 0.0f) << "out of lives freezes the race";
  EXPECT_FALSE(m.useTimer);
  m.LevelFailLives();
  EXPECT_EQ(world->timeScale(), 1.0f);
  EXPECT_TRUE(m.MissionFailPanel->activeSelf());
  EXPECT_EQ(m.LevelFailInfo->text, RaceModeIGM::kOutOfLivesText);
}

// Given up on the time-out panel, the fail panel says why; a later arrival wins nothing.
TEST_F(RaceRunTest, GivingUpOnTheTimeOutSaysTimeUp) {
  RaceModeIGM& m = startRace(1, 1);
  run(6.0f);
  m.timer = 0.01f;
  frames(2);
  ASSERT_TRUE(m.timeFinishedPanel->activeSelf());
  m.GiveUpOnTimeOut();
  EXPECT_FALSE(m.timeFinishedPanel->activeSelf());
  EXPECT_TRUE(m.MissionFailPanel->activeSelf());
  EXPECT_EQ(m.LevelFailInfo->text, RaceModeIGM::kTimeUpText);
  EXPECT_EQ(world->timeScale(), 1.0f);
  // The counter of 0 would be a win in a running race, so this shows that giving up has already
  // settled the result.
  m.CheckPosition(0, 0, &player());
  run(0.1f);
  EXPECT_FALSE(m.MissionCompletePanel->activeSelf());
  EXPECT_EQ(Prefs::GetInt("UnlockedRaceLevels"), 0);
}

TEST_F(RaceRunTest, AnOpponentThatFallsStandsOnTheWaypointItDrivesTo) {
  startRace(1, 1);
  run(6.0f);
  core::GameObject& car = opponent(0);
  auto* ai = car.getComponent<vehicle::AiCarController>();
  // The index counts from 0, so 2 is the third waypoint, at z = 120 in the lane x = 4.
  ai->setCurrentWaypoint(2);
  car.getComponent<physics::RigidBody>()->setVelocity({0, -10, 10});
  car.getComponent<AiData>()->Respawn();
  // Exact equality works because no frame runs after Respawn, so gravity and the driver have not
  // moved the car yet.
  EXPECT_EQ(car.transform().position(), glm::vec3(4, 0.8f, 120));
  EXPECT_EQ(car.getComponent<physics::RigidBody>()->velocity(), glm::vec3(0.0f));
  EXPECT_EQ(ai->currentWaypoint(), 2) << "the driver keeps its index";
}

TEST_F(RaceRunTest, TheFollowedOpponentIsSeeThroughWhileThePlayerIsInside) {
  startRace(1, 2);
  core::GameObject& volume = world->createObject("OpponentFollow");
  volume.addComponent<physics::BoxCollider>(glm::vec3(4, 3, 7), physics::ColliderDefinition{.isTrigger = true});
  auto& follow = volume.addComponent<OpponentFollow>();
  // The two waits end at 2.9 s and 3.1 s, on either side of the moment the target is picked.
  run(2.9f);
  EXPECT_FALSE(follow.target) << "no target for the first 3 s";
  run(0.2f);
  ASSERT_TRUE(follow.target);
  EXPECT_EQ(follow.target.get(), &opponent(0)) << "the first opponent the scene holds";
  // This is a shared handle and not a copy of the paint, so the changes made by the volume can be
  // read through it.
  const engine::render::SharedMaterial paint = opponent(0).getComponent<AiData>()->carMaterials.front();
  // The trigger callbacks are called directly, so no car has to be driven into the volume.
  follow.onTriggerEnter(player());
  EXPECT_TRUE(paint->transparent);
  EXPECT_LT(paint->color().a, 0.5f);
  EXPECT_FALSE(opponent(1).getComponent<AiData>()->carMaterials.front()->transparent);
  follow.onTriggerExit(player());
  EXPECT_FALSE(paint->transparent);
  EXPECT_EQ(paint->color().a, 1.0f);
  frames(1);
  EXPECT_EQ(volume.transform().position(), opponent(0).transform().position()) << "the volume rides with its car";
}

}  // namespace
}  // namespace velmora::game::race
