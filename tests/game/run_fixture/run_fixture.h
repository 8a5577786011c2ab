#pragma once
// A level run's scene for the mode tests, built as the game's scenes build theirs: the manager
// and the HUD, the camera (buildRunCamera), the player's cars (addPlayerVehicles), the shared
// screens (buildLevelRunUi) and the mode's own (its scene's builder), so every field a scene wires
// is wired here the same way. What a scene reads from files a test makes small by hand: a flat
// ground, the records of only the levels it plays, its own cars.
//
// A mode's test fills RunParts and calls buildRun; the first frame starts the run:
//
//   auto& m = buildRun<MyRun>({.mode = state::Mode::Stunts, .level = 2, .levelCount = 5,
//                              .levels = [&](MyRun& run) { addLevel<MyRecord>(run, 2).LevelTimer = 30; },
//                              .cars = {smallCar()},
//                              .playerParts = [](core::GameObject& car) { car.addComponent<MyCarScript>(); },
//                              .modeUi = [&](MyRun& run, const scenes::LevelRunUi& ui, UIGamePlay&) {
//                                scenes::buildMyUi(*world, ui, run);
//                              }});
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/vehicle/car_controller.h"
#include "game/level/run/level_run_with_lives.h"
#include "game/scenes/level_run_ui.h"
#include "game/scenes/level_run_world.h"
#include "game/state/prefs.h"
#include "level_play/level_play_fixture.h"

namespace velmora::game::level::testing {

// The tests' small car: a raycast car of `def` on a box body, nothing read from a car file.
inline core::Template smallCar(engine::vehicle::CarDefinition def = {}) {
  return {"Car", [def](core::GameObject& root) { engine::vehicle::addCar(root, def); }};
}

// What a test's run is made of; a test sets what its mode needs.
template <typename Manager>
struct RunParts {
  state::Mode mode = state::Mode::Stunts;              // the mode picked in the menu
  int level = 1;                                       // the saved level ("CurrentLevel")
  int car = 0;                                         // the saved car ("SelectedVehicle")
  int levelCount = 1;                                  // the mode's levels: entries 1..levelCount, empty unless built
  bool trial = false;                                  // a trial run of a locked mode
  float groundMetres = 200.0f;                         // the side of the flat ground
  std::function<void(Manager&)> levels;                // builds the records the test plays (addLevel)
  std::vector<core::Template> cars;                    // the player's cars, by car index
  std::function<void(core::GameObject&)> playerParts;  // the mode's own components on the player's car
  // The mode's own screens over the shared ones: its scene's builder.
  std::function<void(Manager&, const scenes::LevelRunUi&, UIGamePlay&)> modeUi;
};

class RunWorld : public LevelPlayWorld {
 protected:
  // The real pictures, so a widget shows the sprite its builder names; no level or car file is read.
  RunWorld() { assetsRoot = VELMORA_RUN_FIXTURE_ASSETS_DIR; }

  // A fresh world with the saved level and car, the ad services, the game state and the run's
  // scene, built in the order of the scenes' builders.
  template <typename Manager>
  Manager& buildRun(const RunParts<Manager>& parts) {
    freshWorld();
    state::Prefs::SetInt("CurrentLevel", parts.level);
    state::Prefs::SetInt("SelectedVehicle", parts.car);
    adServices();
    gameState(parts.mode);
    core::World::BuildScope scope(*world);
    engine::physics::addFlatGround(world->createObject("Ground"), parts.groundMetres, 4);
    auto& m = world->createObject(std::string(Manager::kTypeName)).template addComponent<Manager>();
    m.Trial = parts.trial;
    auto& hud = world->createObject("UIGamePlay").addComponent<UIGamePlay>();
    scenes::buildRunCamera(*world, m);
    m.LevlesScript.resize(static_cast<std::size_t>(parts.levelCount) + 1);
    if (parts.levels) parts.levels(m);
    scenes::addPlayerVehicles(*world, m, parts.cars, parts.playerParts);
    const scenes::LevelRunUi ui = scenes::buildLevelRunUi(*world, m, hud, dynamic_cast<LevelRunWithLives*>(&m));
    if (parts.modeUi) parts.modeUi(m, ui, hud);
    return m;
  }

  // The record of level `number`, on its own root "Level<number>" (shown when the run plays it),
  // in the run's list at its number.
  template <typename Record>
  Record& addLevel(LevelRunManager& m, int number) {
    core::GameObject& root = world->createObject("Level" + std::to_string(number));
    root.setActive(false);
    auto& record = root.addComponent<Record>();
    m.LevlesScript.at(static_cast<std::size_t>(number)) = &record;
    return record;
  }
  // A named point of a level under `parent`: a spawn, a checkpoint, a waypoint, a camera mount.
  core::GameObject& point(const std::string& name, core::GameObject& parent, glm::vec3 at = {}) {
    core::GameObject& p = world->createObject(name, &parent);
    p.transform().setPosition(at);
    return p;
  }

  void run(float seconds) { frames(core::Time::headlessFrames(seconds)); }
};

}  // namespace velmora::game::level::testing
