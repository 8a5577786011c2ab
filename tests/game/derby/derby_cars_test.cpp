// The derby's car components with hand-made contacts: the ram and hit thresholds, the health
// bar's colour bands and stages, pick-ups, the coin spots and the rocket's damage.
#include <cmath>
#include <utility>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "derby/derby_fixture.h"
#include "engine/physics/physics_world.h"
#include "game/derby/coin_derby.h"
#include "game/derby/rocket.h"

namespace velmora::game::derby {
namespace {

class DerbyCarsTest : public testing::DerbyWorld {
 protected:
  // A contact from `other` at this relative speed, straight on.
  static core::Collision contact(core::GameObject& other, float speed) {
    core::Collision c;
    c.other = &other;
    c.relativeVelocity = {0, 0, speed};
    c.contacts.push_back({other.transform().position(), {0, 0, 1}});
    return c;
  }
  // Past the time in which touches of one car are one crash.
  void nextCrash() { run(static_cast<float>(PlayerDerbyScript::kSameCrashSeconds) + 0.05f); }
};

TEST_F(DerbyCarsTest, RamsCountAboveSixAndHitsAboveTwo) {
  struct Case {
    float speed;
    int opponentAfter, playerAfter;
  };
  // The speeds sit on and just above each limit, since both are exclusive: 2.0 costs nothing, 2.01
  // costs the player 10, 6.0 still spares the opponent and 6.01 costs it 10.
  for (const Case& c : {Case{2.0f, 100, 100}, Case{2.01f, 100, 90}, Case{6.0f, 100, 90}, Case{6.01f, 90, 90}}) {
    SCOPED_TRACE(c.speed);
    // A new run for each case brings both cars back to 100 and closes the crack panel again.
    DerbyModeIGM& m = startDerby(1);
    frames(2);
    aiDerbyScript& ai = opponent(0);
    ai.onCollisionEnter(contact(*m.Player, c.speed));
    EXPECT_EQ(ai.Health, c.opponentAfter);
    player().onCollisionEnter(contact(*m.AICar[0], c.speed));
    EXPECT_EQ(player().Health, c.playerAfter);
    EXPECT_EQ(m.CrackPanel->activeSelf(), c.playerAfter < 100);
  }
}

// Cars that bounce on each other touch again and again in one crash: one hit, 10 off. Another
// car, or the same one after half a second, hits anew.
TEST_F(DerbyCarsTest, OneCrashIsOneHit) {
  DerbyModeIGM& m = startDerby(2);
  frames(2);
  PlayerDerbyScript& p = player();
  for (int touch = 0; touch < 4; ++touch) p.onCollisionEnter(contact(*m.AICar[0], 5.0f));
  EXPECT_EQ(p.Health, 90);
  p.onCollisionEnter(contact(*m.AICar[1], 5.0f));
  EXPECT_EQ(p.Health, 80) << "another car";
  run(0.3f);
  p.onCollisionEnter(contact(*m.AICar[1], 5.0f));
  EXPECT_EQ(p.Health, 80) << "the same crash";
  nextCrash();
  p.onCollisionEnter(contact(*m.AICar[1], 5.0f));
  EXPECT_EQ(p.Health, 70) << "a new crash";
}

TEST_F(DerbyCarsTest, PlayerBarColoursAndSmokeByHealth) {
  DerbyModeIGM& m = startDerby(1);
  frames(2);
  PlayerDerbyScript& p = player();
  p.Smoke = &world->createObject("Smoke", m.Player.get());
  p.fireSmoke = &world->createObject("fireSmoke", m.Player.get());
  p.Smoke->setActive(false);
  p.fireSmoke->setActive(false);
  struct Case {
    int before, after;
    glm::vec4 colour;
    bool smoke, fire;
  };
  for (const Case& c : {Case{70, 60, kHealthYellow, false, false}, Case{50, 40, kHealthRed, true, false},
                        Case{30, 20, kHealthRed, false, true}}) {
    p.Health = c.before;
    nextCrash();
    p.onCollisionEnter(contact(*m.AICar[0], 5.0f));
    EXPECT_EQ(p.Health, c.after);
    EXPECT_EQ(m.HealthImage->color, c.colour) << c.after;
    EXPECT_FLOAT_EQ(m.HealthImage->fillAmount(), static_cast<float>(c.after) / 100.0f);
    EXPECT_EQ(p.Smoke->activeSelf(), c.smoke) << c.after;
    EXPECT_EQ(p.fireSmoke->activeSelf(), c.fire) << c.after;
  }
  // At 0 the bar is empty and red; a pick-up brings 40: light smoke instead of fire.
  p.Health = 0;
  core::GameObject& pick = world->instantiate(m.healthobject);
  p.onTriggerEnter(pick);
  EXPECT_EQ(p.Health, 40);
  EXPECT_FALSE(pick.activeSelf());
  EXPECT_EQ(m.HealthImage->color, kHealthRed);
  EXPECT_TRUE(p.Smoke->activeSelf());
  EXPECT_FALSE(p.fireSmoke->activeSelf());
  p.Health = 90;
  p.onTriggerEnter(world->instantiate(m.healthobject));
  EXPECT_EQ(p.Health, 100) << "capped";
  EXPECT_EQ(m.HealthImage->color, kHealthGreen);
  EXPECT_FALSE(p.Smoke->activeSelf());
  // A sturdy car above the full bar keeps what it has: the cap never takes health away.
  p.Health = 250;
  p.onTriggerEnter(world->instantiate(m.healthobject));
  EXPECT_EQ(p.Health, 250);
  EXPECT_FLOAT_EQ(m.HealthImage->fillAmount(), 1.0f);
}

// A car of 400 reads its health against 400: the bar at half health is half full and yellow,
// the smoke and fire come at 40 % and 20 %, and a pick-up adds 40 up to 400.
TEST_F(DerbyCarsTest, ASturdyCarReadsHealthAgainstItsFullHealth) {
  DerbyModeIGM& m = startDerby(1);
  frames(2);
  PlayerDerbyScript& p = player();
  p.fullHealth = p.Health = 400;
  p.Smoke = &world->createObject("Smoke", m.Player.get());
  p.fireSmoke = &world->createObject("fireSmoke", m.Player.get());
  p.Smoke->setActive(false);
  p.fireSmoke->setActive(false);
  struct Case {
    int before, after;
    glm::vec4 colour;
    bool smoke, fire;
  };
  for (const Case& c : {Case{250, 240, kHealthYellow, false, false}, Case{210, 200, kHealthYellow, false, false},
                        Case{170, 160, kHealthRed, true, false}, Case{90, 80, kHealthRed, false, true}}) {
    p.Health = c.before;
    nextCrash();
    p.onCollisionEnter(contact(*m.AICar[0], 5.0f));
    EXPECT_EQ(p.Health, c.after);
    EXPECT_EQ(m.HealthImage->color, c.colour) << c.after;
    EXPECT_FLOAT_EQ(m.HealthImage->fillAmount(), static_cast<float>(c.after) / 400.0f);
    EXPECT_EQ(p.Smoke->activeSelf(), c.smoke) << c.after;
    EXPECT_EQ(p.fireSmoke->activeSelf(), c.fire) << c.after;
  }
  for (const auto& [before, after] : {std::pair{200, 240}, std::pair{390, 400}, std::pair{400, 400}}) {
    p.Health = before;
    p.onTriggerEnter(world->instantiate(m.healthobject));
    EXPECT_EQ(p.Health, after) << before;
  }
  // The opponents' bars read theirs alike.
  aiDerbyScript& ai = opponent(0);
  ai.fullHealth = ai.Health = 200;
  ai.HitDameRocket();
  EXPECT_FLOAT_EQ(ai.fillamount, 0.9f);
}

// A car on its roof or side lies there 3 s, then stands on its wheels where it lay, still on its
// heading; a wreck stays where it lies.
TEST_F(DerbyCarsTest, ATippedCarIsRightedAfterThreeSeconds) {
  struct Case {
    const char* name;
    float rollDegrees;  // about the car's length: 180 on the roof, 90 on its side
    bool wrecked;
  };
  for (const Case& c :
       {Case{"roof", 180.0f, false}, Case{"side", 90.0f, false}, Case{"wreck on its roof", 180.0f, true}}) {
    SCOPED_TRACE(c.name);
    DerbyModeIGM& m = startDerby(1);
    frames(2);
    m.startRace();
    core::GameObject& car = *m.Player;
    auto& righting = car.addComponent<RightingTippedCar>();
    const float yaw = glm::radians(30.0f);
    const glm::quat tipped =
        glm::angleAxis(yaw, glm::vec3(0, 1, 0)) * glm::angleAxis(glm::radians(c.rollDegrees), glm::vec3(0, 0, 1));
    engine::physics::place(car, {0, 2.0f, 0}, tipped, false);
    if (c.wrecked) car.getComponent<engine::vehicle::CarController>()->setEnabled(false);
    run(2.5f);
    EXPECT_LT(glm::dot(car.transform().up(), glm::vec3(0, 1, 0)), 0.5f) << "still lying there";
    run(1.0f);
    EXPECT_EQ(righting.timesRighted, c.wrecked ? 0 : 1);
    if (c.wrecked) continue;
    EXPECT_GT(glm::dot(car.transform().up(), glm::vec3(0, 1, 0)), 0.95f) << "on its wheels";
    const glm::vec3 ahead = car.transform().forward();
    EXPECT_NEAR(std::atan2(ahead.x, ahead.z), yaw, 0.45f) << "about the heading it had (it slides a little as it lies)";
    EXPECT_LT(glm::length(car.getComponent<engine::physics::RigidBody>()->velocity()), 3.0f);
    run(3.0f);
    EXPECT_EQ(righting.timesRighted, 1) << "and it stays so";
  }
}

TEST_F(DerbyCarsTest, TenHitsLeaveZeroAndTheEleventhWrecks) {
  DerbyModeIGM& m = startDerby(1);
  frames(2);
  for (int i = 0; i < 10; ++i) {
    nextCrash();
    player().onCollisionEnter(contact(*m.AICar[0], 5.0f));
  }
  EXPECT_EQ(player().Health, 0);
  EXPECT_FALSE(player().vehicleDestroyed);
  nextCrash();
  player().onCollisionEnter(contact(*m.AICar[0], 5.0f));
  EXPECT_TRUE(player().vehicleDestroyed);
  EXPECT_EQ(m.Player->tag(), "Untagged");
  EXPECT_TRUE(m.GameFinished);
  EXPECT_EQ(m.StartRaceText->text, "Vehicle Destroyed");
}

TEST_F(DerbyCarsTest, AnOpponentAtZeroGoesAtTheNextTouchAndIsRemovedFiveSecondsLater) {
  DerbyModeIGM& m = startDerby(2);
  frames(2);
  aiDerbyScript& ai = opponent(0);
  // The manager drops a wrecked car from its list, so the test keeps its own reference, which
  // turns false once the object is gone.
  core::Ref<core::GameObject> car(m.AICar[0].get());
  ai.Health = 0;
  // 0.5 is below both damage limits, so the wreck comes from the health already being 0 and not
  // from the strength of the touch.
  ai.onCollisionEnter(contact(*m.Player, 0.5f));
  EXPECT_TRUE(ai.vehicleDestroyed);
  EXPECT_EQ(car->tag(), "Untagged");
  EXPECT_EQ(m.AICar.size(), 1u);
  EXPECT_EQ(m.StartRaceText->text, "Opponent Destroyed");
  run(4.9f);
  EXPECT_TRUE(car);
  run(0.2f);
  EXPECT_FALSE(car) << "the wreck is removed 5 s after";
}

TEST_F(DerbyCarsTest, RocketsDealTwentyOnceAndWreckAtZero) {
  DerbyModeIGM& m = startDerby(2);
  frames(2);
  // A part collider of the car, two levels down, as a body part is.
  core::GameObject& body = world->createObject("BodyPart", m.AICar[1].get());
  core::GameObject& part = world->createObject("Fender", &body);
  part.setTag("opponent3");
  core::GameObject& r = world->instantiate(m.rocketPrefab);
  auto* rocket = r.getComponent<Rocket>();
  rocket->onTriggerEnter(part);
  // The first trigger has used the rocket up; a second hit would leave 60 instead of 80.
  rocket->onTriggerEnter(*m.AICar[1]);
  EXPECT_EQ(opponent(1).Health, 80) << "one rocket, one hit";
  // Unlike a collision, a rocket that takes the last 20 wrecks the car without waiting for another
  // touch.
  opponent(0).Health = 20;
  world->instantiate(m.rocketPrefab).getComponent<Rocket>()->onTriggerEnter(*m.AICar[0]);
  EXPECT_EQ(m.AICar.size(), 1u) << "a rocket to 0 wrecks at once";
}

TEST_F(DerbyCarsTest, ACoinOnTwoSpotsComesBackWhereItLeft) {
  DerbyModeIGM& m = startDerby(1);
  (void)m;
  // The scope is held by pointer so that it can end in mid-test, after the spots, the coins and
  // the links between them are in place and before the first frame.
  core::World::BuildScope* scope = new core::World::BuildScope(*world);
  core::GameObject& field = world->createObject("CoinField");
  world->createObject("Spot0", &field).transform().setPosition({0, 0, 0});
  world->createObject("Spot1", &field).transform().setPosition({10, 0, 0});
  auto& parent = field.addComponent<CoinDerbyParent>();
  std::vector<CoinDerby*> coins;
  for (int i = 0; i < 2; ++i) {
    core::GameObject& c = world->createObject("Coin" + std::to_string(i), &field);
    coins.push_back(&c.addComponent<CoinDerby>());
    coins.back()->parentCoin = &field;
    parent.coin.emplace_back(&c);
  }
  delete scope;
  frames(2);
  EXPECT_NE(coins[0]->number, coins[1]->number);
  // With two coins on two spots, the one just left is the only free one. Several rounds make a
  // lucky draw unlikely to pass.
  for (int round = 0; round < 3; ++round) {
    const int spot = coins[0]->number;
    coins[0]->Reset();
    EXPECT_FALSE(coins[0]->gameObject().activeSelf());
    run(10.1f);
    EXPECT_TRUE(coins[0]->gameObject().activeSelf());
    EXPECT_EQ(coins[0]->number, spot) << "the other spot is taken";
  }
}

}  // namespace
}  // namespace velmora::game::derby
