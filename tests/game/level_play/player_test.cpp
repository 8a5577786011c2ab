/*
 * Plays out what the player's car meets in a stunt level, mostly by handing zones straight to
 * onTriggerEnter, with one test that lets physics make the contact. stuntScene builds the scene
 * and keeps raw pointers to its parts; after a first frame PlayerScript holds the checkpoints of
 * the manager's current level. From there coins move the respawn point, kill zones spend lives and
 * send the car back, and the finish completes the level through the manager. Later tests cover the
 * camera zones, the hint panel and the intro flight, which hands over to the same manager.
 */
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/chase_camera.h"
#include "game/level/hud/ui_game_play.h"
#include "game/level/player/camera_angle_change.h"
#include "game/level/player/number_coin.h"
#include "game/level/player/starting_message.h"
#include "game/stunt/ingame_manager.h"
#include "game/stunt/path_follow.h"
#include "game/stunt/player_script.h"
#include "level_play_fixture.h"

namespace velmora::game::level::testing {
namespace {

using state::Mode;
namespace physics = engine::physics;
namespace vehicle = engine::vehicle;

// The pointers at the end belong to the world's objects and are set by stuntScene, so after
// freshWorld they are stale until stuntScene runs again. Tests that build a scene of their own
// leave them null.
class PlayerTest : public LevelPlayWorld {
 protected:
  // A stunt scene around the car: the manager (held still, so its start-up does not run), the
  // chase camera, the HUD, level 1 with checkpoints 10 m apart along +Z, and the car at the start.
  void stuntScene(Mode mode = Mode::Stunts) {
    gameState(mode);
    core::World::BuildScope scope(*world);
    core::GameObject& cam = world->createObject("ChaseCamera");
    camera = &cam.addComponent<vehicle::ChaseCamera>();
    core::GameObject& m = world->createObject("IngameManager");
    manager = &m.addComponent<IngameManager>();
    manager->setEnabled(false);
    manager->chaseCamera = camera;
    manager->currentLevel = 1;
    // The list is indexed by level number, so slot 0 holds an empty entry and currentLevel 1 finds
    // the record added below.
    manager->LevlesScript.emplace_back(nullptr);
    core::GameObject& level = world->createObject("Level1");
    LevelDataScript& data = level.addComponent<LevelDataScript>();
    core::GameObject& group = world->createObject("checkpoints", &level);
    for (int i = 0; i < 4; ++i) {
      core::GameObject& c = world->createObject("checkpoint" + std::to_string(i), &group);
      // Position and heading both grow with the index: checkpoint 2 is at z = 20 and turned 20
      // degrees, so a wrong pick shows in either.
      c.transform().setPosition({0, 1, 10.0f * i});
      c.transform().setRotation(glm::angleAxis(glm::radians(10.0f * i), glm::vec3(0, 1, 0)));
    }
    data.checkpoints = &group;
    manager->LevlesScript.emplace_back(&data);
    core::GameObject& h = world->createObject("UIGamePlay");
    hud = &h.addComponent<UIGamePlay>();
    hud->popLives = &world->createObject("popLives", &h);
    // Hidden from the start, so a test that finds it showing knows the out-of-lives path opened
    // it.
    hud->popLives->setActive(false);
    hud->text_Lives = &h.addComponent<ui::Text>();
    core::GameObject& p = world->createObject("Player");
    p.setTag("Player");
    // Away from all four checkpoints, so a respawn shows as a change of place.
    p.transform().setPosition({5, 1, 25});
    physics::BodyDefinition body;
    body.massKg = 1000.0f;
    // Without gravity the car keeps its place while frames run; the physics test turns it on for
    // the fall.
    body.useGravity = false;
    p.addComponent<physics::RigidBody>(body);
    p.addComponent<physics::BoxCollider>(glm::vec3(1.8f, 1.2f, 4.0f));
    car = &p.addComponent<vehicle::CarController>();
    player = &p.addComponent<PlayerScript>();
    player->managerScript = manager;  // as the run does when it spawns the car
    manager->Player = &p;
  }
  // The zone gets no collider, so contact happens just when a test passes it to onTriggerEnter. A
  // coin number of 0 or more adds the NumberCoin; -1 leaves the zone without one.
  core::GameObject& zone(const std::string& name, const std::string& tag, int coinNumber = -1) {
    core::World::BuildScope scope(*world);
    core::GameObject& z = world->createObject(name);
    z.setTag(tag);
    if (coinNumber >= 0) z.addComponent<NumberCoin>().number = coinNumber;
    return z;
  }
  glm::vec3 carAt() const { return player->transform().position(); }
  static glm::vec3 checkpoint(int i) { return {0, 1, 10.0f * i}; }
  int oldCarChecks() const { return raised; }
  // The signal is static and the callback holds this, so the subscription must end before the
  // fixture does; TearDown sees to that. There is room for one token, so unsubscribe before
  // listening again.
  void listenOldCar() {
    token = PlayerScript::oldCarDialogControl.subscribe([this] { ++raised; });
  }
  void TearDown() override {
    PlayerScript::oldCarDialogControl.unsubscribe(token);
    LevelPlayWorld::TearDown();
  }

  IngameManager* manager = nullptr;
  vehicle::ChaseCamera* camera = nullptr;
  UIGamePlay* hud = nullptr;
  vehicle::CarController* car = nullptr;
  PlayerScript* player = nullptr;
  std::size_t token = 0;
  int raised = 0;
};

// The walk goes depth first, parent before children, and leaves out the group itself. An inactive
// object takes its whole branch with it: underOff is not switched off itself but is skipped along
// with off.
TEST_F(PlayerTest, PathIsEveryActiveDescendantInHierarchyOrder) {
  core::GameObject* group = nullptr;
  PlayerScript* script = nullptr;
  {
    core::World::BuildScope scope(*world);
    group = &world->createObject("checkpoints");
    core::GameObject& a = world->createObject("a", group);
    world->createObject("a1", &a);
    core::GameObject& a2 = world->createObject("a2", &a);
    world->createObject("a2x", &a2);
    core::GameObject& off = world->createObject("off", group);
    world->createObject("underOff", &off);
    off.setActive(false);
    world->createObject("b", group);
    script = &world->createObject("Player").addComponent<PlayerScript>();
  }
  script->PathGroup = group;
  std::vector<std::string> names;
  for (auto& p : script->GetPathPoints()) names.push_back(p->name());
  EXPECT_EQ(names, (std::vector<std::string>{"a", "a1", "a2", "a2x", "b"}));
}

TEST_F(PlayerTest, StartTakesThePlayedLevelsCheckpoints) {
  stuntScene();
  frames(1);
  EXPECT_EQ(player->managerScript.get(), manager);
  // These are the four checkpoints of level 1's record; the first is the respawn point until a
  // coin changes it.
  ASSERT_EQ(player->path.size(), 4u);
  EXPECT_EQ(player->PosReset->name(), "checkpoint0");
  EXPECT_NE(player->RB.get(), nullptr);
}

TEST_F(PlayerTest, KillZonesAndCoins) {
  // Each case: a list of contacts in order, then where the car ends up and the lives left.
  struct Contact {
    const char* tag;
    int coin = -1;
  };
  // The last coin sets the respawn point, not the furthest: coins 3 then 1 bring the car back to
  // checkpoint 1. Coin 9 lies past the four points, so the 2 before it stands. Lives start at 5
  // and drop by one for each respawn, except in Derby, where three respawns leave all 5. After the
  // finish a kill zone neither moves the car nor costs a life.
  const struct {
    const char* name;
    Mode mode;
    std::vector<Contact> contacts;
    int expectCheckpoint;  // -1: the car stays where it was
    int lives;
    int moves;  // respawns that moved the car (old-car checks)
  } cases[] = {
      {"kill zone before any coin", Mode::Stunts, {{"collider"}}, 0, 4, 1},
      {"coin then kill zone", Mode::Stunts, {{"Coin", 2}, {"collider"}}, 2, 4, 1},
      {"coin behind the respawn point", Mode::Stunts, {{"Coin", 3}, {"Coin", 1}, {"collider"}}, 1, 4, 1},
      {"two kill zones in a row", Mode::Stunts, {{"Coin", 2}, {"collider"}, {"collider"}}, 2, 3, 2},
      {"kill zone after the finish", Mode::Stunts, {{"finish"}, {"collider"}}, -1, 5, 0},
      {"coin after the finish still counts", Mode::Stunts, {{"finish"}, {"Coin", 2}}, -1, 5, 0},
      {"no mode picked: free respawns", Mode::Derby, {{"collider"}, {"collider"}, {"collider"}}, 0, 5, 3},
      {"race mode spends lives too", Mode::Racing, {{"collider"}}, 0, 4, 1},
      {"coin outside the path keeps the point", Mode::Stunts, {{"Coin", 2}, {"Coin", 9}, {"collider"}}, 2, 4, 1},
      {"other tags do nothing", Mode::Stunts, {{"Untagged"}, {"opponent"}}, -1, 5, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Lives, points and the respawn point are held by the scene's objects, so each row needs a new
    // world to start from 5 lives and no points.
    freshWorld();
    stuntScene(c.mode);
    frames(1);
    listenOldCar();
    const glm::vec3 before = carAt();
    int coins = 0;
    for (std::size_t i = 0; i < c.contacts.size(); ++i) {
      const Contact& k = c.contacts[i];
      core::GameObject& z = zone("zone" + std::to_string(i), k.tag, k.coin);
      player->onTriggerEnter(z);
      if (std::string(k.tag) == "Coin") {
        ++coins;
        EXPECT_FALSE(z.activeSelf()) << "a picked coin is hidden";
      }
    }
    if (c.expectCheckpoint < 0) {
      EXPECT_EQ(carAt(), before);
    } else {
      EXPECT_EQ(carAt(), checkpoint(c.expectCheckpoint));
      const glm::quat want = glm::angleAxis(glm::radians(10.0f * c.expectCheckpoint), glm::vec3(0, 1, 0));
      // A quaternion and its negative are the same rotation, so the size of the dot product is
      // compared with 1 and its sign is ignored.
      EXPECT_NEAR(glm::abs(glm::dot(player->transform().rotation(), want)), 1.0f, 1e-5f) << "the checkpoint's heading";
      EXPECT_NEAR(glm::length(player->RB->velocity()), 0.0f, 1e-5f);
    }
    EXPECT_EQ(hud->currentLives, c.lives);
    // A coin pays 50 even when it leaves the respawn point alone: coins 2 and 9 together give 100.
    EXPECT_EQ(hud->pointsGamePlay, 50 * coins);
    EXPECT_EQ(oldCarChecks(), c.moves);
    // Ends this row's subscription while its token is still known, as listenOldCar overwrites it
    // in the next row.
    PlayerScript::oldCarDialogControl.unsubscribe(token);
    raised = 0;
  }
}

TEST_F(PlayerTest, TheLastLifeThenTheOutOfLivesPanel) {
  stuntScene();
  frames(1);
  listenOldCar();
  // With one life left a kill zone still respawns the car and brings the count to 0. It is the
  // next contact, made at 0, that opens the panel instead.
  hud->currentLives = 1;
  core::GameObject& coin = zone("coin", "Coin", 1);
  player->onTriggerEnter(coin);
  player->onTriggerEnter(zone("kill1", "collider"));
  EXPECT_EQ(carAt(), checkpoint(1));
  EXPECT_EQ(hud->currentLives, 0);
  EXPECT_FALSE(hud->popLives->activeSelf());
  // A place far from any checkpoint, so an unwanted respawn could not go unnoticed.
  player->transform().setPosition({7, -20, 12});
  player->onTriggerEnter(zone("kill2", "collider"));
  EXPECT_TRUE(hud->popLives->activeSelf()) << "the out-of-lives panel";
  EXPECT_EQ(carAt(), glm::vec3(7, -20, 12)) << "the car stays where it fell";
  EXPECT_EQ(hud->currentLives, 0);
  EXPECT_EQ(oldCarChecks(), 1);
}

TEST_F(PlayerTest, TheFinishWinsOnceAndStopsTheDriver) {
  stuntScene();
  frames(1);
  // Checked first, so that the refusal below can be put down to the finish.
  ASSERT_TRUE(car->acceptsInput());
  player->onTriggerEnter(zone("finish", "finish"));
  EXPECT_TRUE(player->winGame);
  EXPECT_FALSE(car->acceptsInput());
  EXPECT_TRUE(manager->GameFinished);
  // The car bounces out of the finish trigger and back in.
  player->onTriggerEnter(zone("finish again", "finish"));
  // Runs past the 3 s that a completion waits before its panel, giving a second completion time to
  // show up in countWinGame.
  seconds(3.2);
  EXPECT_EQ(state::GameManager::instance->countWinGame, 1) << "one completion, one reward";
}

TEST_F(PlayerTest, RespawnPutsTheChaseCameraAtTheCheckpoint) {
  stuntScene();
  frames(1);
  player->onTriggerEnter(zone("coin", "Coin", 3));
  // Called directly, with no kill zone: coin 3 has already set the respawn point to z = 30.
  player->Respawn();
  frames(1);
  EXPECT_LT(glm::length(carAt() - checkpoint(3)), 1e-3f);
  EXPECT_LT(glm::length(camera->transform().position() - checkpoint(3)), 15.0f)
      << "the camera follows on from the checkpoint, not from where the car fell";
}

TEST_F(PlayerTest, AKillZoneReachedByPhysicsRespawnsTheCar) {
  stuntScene();
  {
    core::World::BuildScope scope(*world);
    core::GameObject& kill = world->createObject("KillZone");
    kill.setTag("collider");
    kill.transform().setPosition({5, -10, 25});
    physics::ColliderDefinition def;
    def.isTrigger = true;
    kill.addComponent<physics::BoxCollider>(glm::vec3(50, 2, 50), def);
  }
  frames(1);
  // From y = 1 to the zone's top at y = -9 the fall takes roughly 1.4 s at 9.8 m/s², which leaves
  // too little of the 2 s for a second one. So one life is lost, and the car is still near the
  // checkpoint's height at the end.
  player->RB->setUseGravity(true);
  seconds(2.0);
  EXPECT_EQ(hud->currentLives, 4);
  EXPECT_GT(player->transform().position().y, -5.0f) << "back on the first checkpoint";
}

TEST_F(PlayerTest, CameraZonesChangeOnlyWhatTheyAreSetTo) {
  // 2.5 and 6.0 are the camera's own starting height and distance, 3.0 and 9.0 the zone's. In the
  // last row both flags are on, yet the tag keeps the camera as it was.
  const struct {
    const char* tag;
    bool changeHeight, changeDistance;
    float height, distance;
  } cases[] = {{"Player", true, true, 3.0f, 9.0f},
               {"Player", true, false, 3.0f, 6.0f},
               {"Player", false, true, 2.5f, 9.0f},
               {"Player", false, false, 2.5f, 6.0f},
               {"opponent", true, true, 2.5f, 6.0f}};
  for (const auto& c : cases) {
    freshWorld();
    vehicle::ChaseCamera* cam = nullptr;
    CameraAngleChange* zoneScript = nullptr;
    core::GameObject* other = nullptr;
    {
      core::World::BuildScope scope(*world);
      cam = &world->createObject("ChaseCamera").addComponent<vehicle::ChaseCamera>();
      zoneScript = &world->createObject("CameraZone").addComponent<CameraAngleChange>();
      zoneScript->camAngle = 3.0f;
      zoneScript->camDistance = 9.0f;
      zoneScript->changeHeight = c.changeHeight;
      zoneScript->changeDistance = c.changeDistance;
      other = &world->createObject("Car");
      other->setTag(c.tag);
    }
    // The test gives the zone script no camera; the script has to find the one in the scene.
    frames(1);
    zoneScript->onTriggerEnter(*other);
    EXPECT_EQ(cam->height, c.height) << c.tag << c.changeHeight << c.changeDistance;
    EXPECT_EQ(cam->distance, c.distance) << c.tag << c.changeHeight << c.changeDistance;
  }
}

TEST_F(PlayerTest, HintPanelSlidesItsButtonToTheCentre) {
  StartingMessage* first = nullptr;
  {
    core::World::BuildScope scope(*world);
    core::GameObject& panel = widget("StartingMessage");
    first = &panel.addComponent<StartingMessage>();
    first->btnGotit = &widget("btnGotit", {-150, -80}, &panel);
    first->btnAds = &widget("btnAds", {150, -80}, &panel);
    // A second hint, made after the first, must not take over the instance.
    widget("AnotherHint").addComponent<StartingMessage>();
  }
  frames(1);
  EXPECT_EQ(StartingMessage::instance.get(), first);
  first->HintBtnAds();
  EXPECT_FALSE(first->btnAds->activeSelf());
  // Long enough for the slide to end. The check that follows is exact: x goes from -150 to 0 while
  // y stays at -80.
  seconds(0.6);
  EXPECT_EQ(first->btnGotit->getComponent<ui::RectTransform>()->anchoredPosition, glm::vec2(0, -80));
}

class PathFollowTest : public PlayerTest {
 protected:
  // The intro mount at the origin with points along a square of 20 m sides.
  pathFollow& mount(int restartingPoint) {
    // The scene comes first because the flight ends by handing over to its manager.
    stuntScene();
    core::World::BuildScope scope(*world);
    core::GameObject& group = world->createObject("IntroPath");
    // Each leg covers 20 m over the ground, counting from the mount's start at the origin. The
    // second point is 3 m higher than the first, which would tilt a mount that aimed straight at
    // it.
    const glm::vec3 points[] = {{0, 5, 20}, {20, 8, 20}, {20, 5, 0}, {40, 5, 0}};
    for (int i = 0; i < 4; ++i) world->createObject("p" + std::to_string(i), &group).transform().setPosition(points[i]);
    core::GameObject& m = world->createObject("CameraPosition");
    pathFollow& f = m.addComponent<pathFollow>();
    f.PathGroup = &group;
    f.RestartingPoint = restartingPoint;
    f.movingSpeed = 20.0f;
    f.damping = 2.0f;
    manager->SkipButton = &world->createObject("SkipButton");
    f.managerScript = manager;  // the scene builder hands the run over
    return f;
  }
};

TEST_F(PathFollowTest, FliesThePathOnceThenBackToTheRestartPointAndHandsOver) {
  pathFollow& f = mount(0);
  frames(1);
  ASSERT_EQ(f.path.size(), 4u);
  EXPECT_EQ(f.managerScript.get(), manager);
  std::vector<int> visited{f.currentPathObject};
  bool handedOver = false;
  // At 0.02 s a frame the limit is 1000 frames, or 20 s, so a flight that does not end fails the
  // test and does not hang it. The mount switching itself off is the sign of the hand-over.
  for (int i = 0; i < 50 * 20 && !handedOver; ++i) {
    frames(1);
    if (visited.back() != f.currentPathObject) visited.push_back(f.currentPathObject);
    handedOver = !f.gameObject().activeSelf();
    if (!handedOver) {
      EXPECT_FALSE(manager->useTimer) << "no hand-over before the return";
    }
  }
  ASSERT_TRUE(handedOver);
  // After the last point, index 3, the flight turns back to RestartingPoint, here 0, and hands
  // over there.
  EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3, 0}));
  EXPECT_TRUE(f.LastPoint);
  EXPECT_TRUE(manager->useTimer) << "the skip button's hand-over ran";
  EXPECT_FALSE(manager->SkipButton->activeSelf());
  const glm::vec3 pos = f.transform().position();
  // Distance over the ground, with height left out; (0, 20) is the first point's x and z.
  const float level = glm::length(glm::vec2(pos.x, pos.z) - glm::vec2(0, 20));
  EXPECT_LE(level, f.DistanceFrompoint + pathFollow::kHandOverExtraMetres + 0.5f) << "near the first point";
  EXPECT_GT(level, f.DistanceFrompoint) << "handed over within the wider radius, before arriving";
  const glm::quat r = f.transform().rotation();
  EXPECT_NEAR(r.x, 0.0f, 1e-4f) << "the mount only turns about the vertical";
  EXPECT_NEAR(r.z, 0.0f, 1e-4f);
}

TEST_F(PathFollowTest, ARestartPointOutsideThePathIsClampedNotRead) {
  // Four points give indexes 0 to 3, so 7 is brought down to 3 for the return and the flight still
  // comes to its end.
  pathFollow& f = mount(7);
  frames(1);
  for (int i = 0; i < 50 * 20 && f.gameObject().activeSelf(); ++i) frames(1);
  EXPECT_FALSE(f.gameObject().activeSelf());
  EXPECT_EQ(f.currentPathObject, 3);
}

}  // namespace
}  // namespace velmora::game::level::testing
