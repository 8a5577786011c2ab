// The autopilot drives a level from the spawn to the finish, as the game's --autopilot does: a
// kill zone respawns the car at the checkpoint of the last coin taken, as the player car does, and
// so does a car standing still for long (on its roof), as the game's autopilot presses reset.
#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/physics/physics_world.h"
#include "engine/vehicle/ai_car_controller.h"
#include "engine/vehicle/autopilot.h"
#include "game/level/data/level_review.h"
#include "game/level/player/number_coin.h"
#include "game/level/run/autopilot_reset.h"
#include "level_build_fixture.h"

namespace velmora::game::level::testing {
namespace {

struct RunResult {
  double seconds = -1.0;  // game time to the finish, -1 when not reached
  int coins = 0;
  int falls = 0;
  int lastCheckpoint = 0;  // respawn point at the end
  float limit = 0.0f;      // the level's time limit
};

// One level run in a world of its own (the fixture's world stays empty).
class AutopilotRun : public LevelWorldTest {
 protected:
  static RunResult drive(int levelNumber, int carNumber) {
    struct Session {
      physics::PhysicsWorld physics;
      vehicle::PlayerInput input;
      core::World world{VELMORA_TEST_ASSETS_DIR};
    };
    auto s = std::make_unique<Session>();
    s->world.addSystem(&s->physics);
    s->world.provide<physics::PhysicsWorld>(&s->physics);
    s->world.provide<vehicle::PlayerInput>(&s->input);

    const LevelData data = levelData(levelNumber);
    const StuntTrack t = buildStuntLevel(s->world, data, s->world.createObject("Level"));
    const core::Transform& spawn = t.spawnPoint->transform();
    core::GameObject& o =
        s->world.instantiate(carTemplate(carData(carNumber), carNumber), spawn.position(), spawn.rotation());
    o.setTag("Player");
    const ZoneProbe& probe = o.addComponent<ZoneProbe>();
    auto& pilot = o.addComponent<vehicle::Autopilot>();
    pilot.setPath(t.autopilotPath);
    pilot.maxSpeedKmh = autopilotSpeedKmh(data);
    s->input.autopilot = true;

    RunResult r;
    r.limit = data.LevelTimer;
    std::size_t seen = 0;
    const int frames = static_cast<int>(data.LevelTimer * 50.0f);
    const auto respawn = [&] {
      const core::Transform& cp = *t.checkpoints->transform().child(r.lastCheckpoint);
      physics::place(o, cp.position(), cp.rotation());
      // The driver picks the line up again from the respawn point.
      if (auto* ai = o.getComponent<vehicle::AiCarController>()) ai->joinNearestAhead();
    };
    int stillFrames = 0;
    for (int f = 0; f < frames; ++f) {
      s->world.runFrame();
      // Hung on a step or on its roof, the game's autopilot presses reset, as a player would.
      const auto* car = o.getComponent<vehicle::CarController>();
      stillFrames = car && car->speedKmh() < AutopilotReset::kMovingKmh ? stillFrames + 1 : 0;
      if (stillFrames > static_cast<int>(AutopilotReset::kStuckSeconds * 50.0f)) {
        ++r.falls;
        respawn();
        stillFrames = 0;
      }
      for (; seen < probe.entered.size(); ++seen) {
        const ZoneProbe::Entry& e = probe.entered[seen];
        if (e.tag == "finish") {
          r.seconds = e.time;
          return r;
        }
        if (e.tag == "Coin") {
          ++r.coins;
          for (core::GameObject* c : t.coins)
            if (c->name() == e.name)
              r.lastCheckpoint = std::max(r.lastCheckpoint, c->getComponent<NumberCoin>()->number);
        }
        if (e.tag == "collider") {
          ++r.falls;
          respawn();
        }
      }
    }
    return r;
  }
};

// Every level, from the spawn to the finish trigger within its time limit. A few runs still
// cost a respawn in tight banked turns (levels 10, 14, 15 today); the table below shows them.
TEST_F(AutopilotRun, CarSixFinishesEveryLevelInTime) {
  for (int level = 1; level <= stuntLevelCount(VELMORA_TEST_ASSETS_DIR); ++level) {
    const RunResult r = drive(level, 6);
    EXPECT_GT(r.seconds, 0.0) << "level " << level << ": coins " << r.coins << ", falls " << r.falls
                              << ", respawn point " << r.lastCheckpoint;
    EXPECT_LT(r.seconds, r.limit) << "level " << level;
  }
}

// Prints level, car, time, coins and falls for every level: run with --gtest_also_run_disabled_tests.
TEST_F(AutopilotRun, DISABLED_TableOfAllLevels) {
  std::printf("level car  seconds limit coins falls\n");
  for (int level = 1; level <= stuntLevelCount(VELMORA_TEST_ASSETS_DIR); ++level) {
    const RunResult r = drive(level, 6);
    std::printf("%5d %3d %8.1f %5.0f %5d %5d %s\n", level, 6, r.seconds, r.limit, r.coins, r.falls,
                r.seconds > 0 ? "finished" : "not finished");
    std::fflush(stdout);
  }
}

}  // namespace
}  // namespace velmora::game::level::testing
