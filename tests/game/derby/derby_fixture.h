#pragma once
// A small derby scene built by hand: flat ground, one level record with starts, a health point
// and opponent paths, car templates for the player and the opponents, the run with its texts and
// panels, and the HUD.
#include <string>

#include "engine/physics/collider.h"
#include "engine/vehicle/ai_car_controller.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/chase_camera.h"
#include "game/derby/ai_derby_script.h"
#include "game/derby/derby_mode_igm.h"
#include "game/derby/player_derby_script.h"
#include "game/derby/rocket.h"
#include "game/level/hud/follow_target.h"
#include "game/state/prefs.h"
#include "level_play/level_play_fixture.h"

namespace velmora::game::derby::testing {

namespace vehicle = engine::vehicle;

class DerbyWorld : public level::testing::LevelPlayWorld {
 protected:
  DerbyModeIGM& startDerby(int opponents = 2, bool trial = false) {
    return startRun<DerbyModeIGM, aiDerbyScript, PlayerDerbyScript>(opponents, trial, 1);
  }

  // The run on level `played` (the entries before it empty), with the given car components.
  template <typename Manager, typename Opponent, typename PlayerScript>
  Manager& startRun(int opponents, bool trial, int played, state::Mode mode = state::Mode::Derby) {
    freshWorld();
    state::Prefs::SetInt("CurrentLevel", 1);
    state::Prefs::SetInt("SelectedVehicle", 0);
    adServices();
    gameState(mode);
    core::World::BuildScope scope(*world);
    engine::physics::addFlatGround(world->createObject("Ground"), 200.0f, 4);
    auto& m = world->createObject("DerbyModeIGM").addComponent<Manager>();
    m.Trial = trial;
    world->createObject("UIGamePlay").addComponent<level::UIGamePlay>();
    m.chaseCamera = &world->createObject("MainCamera").addComponent<vehicle::ChaseCamera>();
    for (int n = 0; n < played; ++n) m.LevlesScript.emplace_back();
    core::GameObject& rec = world->createObject("Level" + std::to_string(played));
    rec.setActive(false);
    auto& data = rec.addComponent<LevelDataDerbyModeScript>();
    for (int i = 0; i <= opponents; ++i) {
      core::GameObject& s = world->createObject("Spawn" + std::to_string(i), &rec);
      s.transform().setPosition({12.0f * static_cast<float>(i), 1.0f, 0.0f});
      data.spawnPoint.emplace_back(&s);
      core::GameObject& path = world->createObject("Path" + std::to_string(i), &rec);
      for (int k = 0; k < 2; ++k)
        world->createObject("P", &path).transform().setPosition({12.0f * static_cast<float>(i), 0, 30.0f * static_cast<float>(k)});
      data.waypoints.emplace_back(&path);
    }
    core::GameObject& h = world->createObject("Health0", &rec);
    h.transform().setPosition({0, 0.5f, -20});
    data.HealthSpawnPoint.emplace_back(&h);
    data.totalAICars = opponents;
    data.LevelTimer = 100.0f;
    data.respawningTime = 5.0f;
    m.LevlesScript.emplace_back(&data);
    m.PlayerVehicles.push_back({"Player", [](core::GameObject& root) {
                                  vehicle::addCar(root).setPlayerControlled(true);
                                  root.setTag("Player");
                                  root.addComponent<PlayerScript>();
                                }});
    for (int i = 0; i < opponents; ++i) {
      m.OpponentPlayers.push_back({"opponent", [](core::GameObject& root) {
                                     vehicle::addCar(root);
                                     root.setTag("opponent");
                                     root.addComponent<vehicle::AiCarController>();
                                     root.addComponent<Opponent>();
                                   }});
    }
    m.position = {"PositionPanel", [](core::GameObject& root) {
                    auto& label = root.addComponent<level::FollowTarget>();
                    label.HealthImage = &root.addComponent<engine::ui::Image>();
                  }};
    m.healthobject = {"HealthPickUp", [](core::GameObject& root) {
                        root.setTag("life");
                        root.addComponent<engine::physics::BoxCollider>(glm::vec3(2.0f),
                                                                        engine::physics::ColliderDefinition{.isTrigger = true});
                      }};
    m.rocketPrefab = {"Rocket", [](core::GameObject& root) { root.addComponent<Rocket>(); }};
    for (auto* t : {&m.StartRaceText, &m.CarsLeftText, &m.ChancesLeftText, &m.textNumberRocket, &m.TimeShow,
                    &m.currentPoints, &m.TotalPoints, &m.txtPointsX3}) {
      *t = &textWidget("text");
    }
    for (auto* o : {&m.MissionCompletePanel, &m.MissionFailPanel, &m.timeFinishedPanel, &m.NextBTN, &m.loadingScreen,
                    &m.buttonBot1, &m.buttonBot2, &m.popRocket, &m.startingPopup, &m.CrackPanel}) {
      *o = &widget("panel");
    }
    for (auto* o : {&m.MissionCompletePanel, &m.MissionFailPanel, &m.popRocket, &m.CrackPanel}) (*o)->setActive(false);
    m.HealthImage = &widget("HealthImage").addComponent<engine::ui::Image>();
    m.btnRocket = &widget("btnRocket").addComponent<engine::ui::Button>();
    m.useTimer = true;
    manager = &m;
    return m;
  }
  void run(float seconds) { frames(core::Time::headlessFrames(seconds)); }
  aiDerbyScript& opponent(int slot) { return *manager->AICar.at(static_cast<std::size_t>(slot))->getComponent<aiDerbyScript>(); }
  PlayerDerbyScript& player() { return *manager->Player->getComponent<PlayerDerbyScript>(); }

  DerbyModeIGM* manager = nullptr;
};

}  // namespace velmora::game::derby::testing
