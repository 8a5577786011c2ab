#pragma once
// A small derby scene built by the derby scene's own builders: a flat ground, the played level's
// record with starts, a health point and opponent paths, small cars for the player and the
// opponents, the run with the shared screens and the derby's (and the online match's), and the HUD.
#include <string>
#include <type_traits>

#include "engine/physics/collider.h"
#include "engine/vehicle/ai_car_controller.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/chase_camera.h"
#include "game/derby/ai_derby_script.h"
#include "game/derby/derby_mode_igm.h"
#include "game/derby/derby_mode_online_manager.h"
#include "game/derby/player_derby_script.h"
#include "game/derby/rocket.h"
#include "game/scenes/derby_online_ui.h"
#include "game/scenes/derby_ui.h"
#include "game/state/prefs.h"
#include "run_fixture/run_fixture.h"

namespace velmora::game::derby::testing {

namespace vehicle = engine::vehicle;

class DerbyWorld : public level::testing::RunWorld {
 protected:
  DerbyModeIGM& startDerby(int opponents = 2, bool trial = false) {
    return startRun<DerbyModeIGM, aiDerbyScript, PlayerDerbyScript>(opponents, trial, 1);
  }

  // The run on level `played`, the last of the scene's list, with the given car components.
  template <typename Manager, typename Opponent, typename PlayerScript>
  Manager& startRun(int opponents, bool trial, int played, state::Mode mode = state::Mode::Derby) {
    auto& m = buildRun<Manager>(
        {.mode = mode,
         .level = 1,
         .levelCount = played,
         .trial = trial,
         .levels = [&](Manager& run) { buildLevel(addLevel<LevelDataDerbyModeScript>(run, played), opponents); },
         .cars = {level::testing::smallCar()},
         .playerParts = [](core::GameObject& car) { car.addComponent<PlayerScript>(); },
         .modeUi =
             [this](Manager& run, const scenes::LevelRunUi& ui, level::UIGamePlay& hud) {
               scenes::buildDerbyUi(*world, ui, run, hud);
               if constexpr (std::is_base_of_v<DerbyModeOnlineManager, Manager>)
                 scenes::buildOnlineDerbyUi(*world, ui, run);
             }});
    // The time limit runs from the end of the countdown.
    m.useTimer = true;
    for (int i = 0; i < opponents; ++i) {
      m.OpponentPlayers.push_back({"opponent", [](core::GameObject& root) {
                                     vehicle::addCar(root);
                                     root.setTag("opponent");
                                     root.addComponent<vehicle::AiCarController>();
                                     root.addComponent<Opponent>();
                                   }});
    }
    m.healthobject = {"HealthPickUp", [](core::GameObject& root) {
                        root.setTag("life");
                        root.addComponent<engine::physics::BoxCollider>(
                            glm::vec3(2.0f), engine::physics::ColliderDefinition{.isTrigger = true});
                      }};
    m.rocketPrefab = {"Rocket", [](core::GameObject& root) { root.addComponent<Rocket>(); }};
    manager = &m;
    return m;
  }
  // A start 12 m apart for each car with a path of two points 30 m ahead of it, a health point
  // 20 m behind the player's start, 100 s and a pick-up every 5 s.
  void buildLevel(LevelDataDerbyModeScript& data, int opponents) {
    core::GameObject& rec = data.gameObject();
    for (int i = 0; i <= opponents; ++i) {
      const float x = 12.0f * static_cast<float>(i);
      data.spawnPoint.emplace_back(&point("Spawn" + std::to_string(i), rec, {x, 1.0f, 0.0f}));
      core::GameObject& path = point("Path" + std::to_string(i), rec);
      for (int k = 0; k < 2; ++k) point("P", path, {x, 0, 30.0f * static_cast<float>(k)});
      data.waypoints.emplace_back(&path);
    }
    data.HealthSpawnPoint.emplace_back(&point("Health0", rec, {0, 0.5f, -20}));
    data.totalAICars = opponents;
    data.LevelTimer = 100.0f;
    data.respawningTime = 5.0f;
  }
  aiDerbyScript& opponent(int slot) {
    return *manager->AICar.at(static_cast<std::size_t>(slot))->getComponent<aiDerbyScript>();
  }
  PlayerDerbyScript& player() { return *manager->Player->getComponent<PlayerDerbyScript>(); }

  DerbyModeIGM* manager = nullptr;
};

}  // namespace velmora::game::derby::testing
