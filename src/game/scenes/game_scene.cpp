#include "game/scenes/game_scene.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "game/level/builders/car_template.h"
#include "game/level/builders/track_builder.h"
#include "game/level/data/level_data.h"
#include "game/level/hud/ui_game_play.h"
#include "game/scenes/level_run_ui.h"
#include "game/scenes/level_run_world.h"
#include "game/scenes/played_level.h"
#include "game/scenes/stunt_ui.h"
#include "game/stunt/ingame_manager.h"
#include "game/stunt/path_follow.h"
#include "game/stunt/player_script.h"

namespace velmora::game::scenes {

namespace core = engine::core;
using level::IngameManager;
using level::UIGamePlay;

namespace {

// What a stunt run needs from its files, read and checked before anything of the scene exists.
struct StuntRunData : PlayedLevel<level::LevelData> {
  std::optional<level::CarGate> nextGate;  // the gate of moving on to the next level
};

// The played level (refusing the run when it is damaged) and the next one's gate.
std::optional<StuntRunData> loadStuntRun(core::World& world) {
  const std::filesystem::path assets = world.resources().root();
  const int levelCount = level::stuntLevelCount(assets);
  auto played = loadPlayedLevel(world, levelCount, {"level", "Level"},
                                [&](int n) { return level::loadLevel(level::stuntLevelPath(assets, n)); });
  if (!played) return std::nullopt;
  StuntRunData data{std::move(*played), std::nullopt};
  if (data.played < levelCount) {
    // Moving on is checked against the next file's gate; a damaged next file is refused when it
    // is played, so here it only means no gate.
    if (auto next = level::loadLevel(level::stuntLevelPath(assets, data.played + 1))) data.nextGate = next->gate;
  }
  return data;
}

// Every level has its record; only the one played gets its track built, which keeps the load
// of a level to the pieces it needs.
void buildLevels(core::World& world, IngameManager& m, const StuntRunData& data) {
  const int levelCount = level::stuntLevelCount(world.resources().root());
  core::GameObject& levels = world.createObject("Levels");
  m.LevlesScript.emplace_back();  // entry 0 is never played
  for (int n = 1; n <= levelCount; ++n) {
    core::GameObject& root = world.createObject("Level" + std::to_string(n), &levels);
    root.setActive(false);
    auto& record = root.addComponent<level::LevelDataScript>();
    m.LevlesScript.emplace_back(&record);
    if (n == data.played + 1) record.gate = data.nextGate;
    if (n != data.played) continue;
    level::StuntTrack track = level::buildStuntLevel(world, data.level, root);
    record.spawnPoint = track.spawnPoint;
    record.checkpoints = track.checkpoints;
    record.CameraPosition = track.cameraPosition;
    record.finishCameraTargetPosition = track.finishCamera;
    record.LevelTimer = data.level.LevelTimer;
    record.medals = data.level.medals;
    record.autopilotPath = track.autopilotPath;
    record.autopilotSpeedKmh = level::autopilotSpeedKmh(data.level);
    record.gate = data.level.gate;
    if (data.level.introPath && track.cameraPosition) {
      auto& fly = track.cameraPosition->addComponent<level::pathFollow>();
      fly.PathGroup = track.introPath;
      fly.RestartingPoint = data.level.introPath->RestartingPoint;
      fly.movingSpeed = data.level.introPath->movingSpeed;
      fly.damping = data.level.introPath->damping;
      fly.DistanceFrompoint = data.level.introPath->DistanceFrompoint;
      fly.managerScript = &m;
    }
  }
}

}  // namespace

void buildGameScene(core::World& world) {
  std::optional<StuntRunData> data = loadStuntRun(world);
  if (!data) {
    world.loadScene(1);
    return;
  }
  core::GameObject& managerObj = world.createObject("IngameManager");
  auto& m = managerObj.addComponent<IngameManager>();
  core::GameObject& hudObj = world.createObject("UIGamePlay");
  auto& hud = hudObj.addComponent<UIGamePlay>();

  m.cameraObject = &buildRunCamera(world, m);
  buildLevels(world, m, *data);
  addPlayerVehicles(world, m, level::carTemplatesFrom(data->cars),
                    [](core::GameObject& car) { car.addComponent<level::PlayerScript>(); });

  buildStuntUi(world, buildLevelRunUi(world, m, hud, &m), m);
}

// Only hands over the builder; the scene itself is made when it is loaded.
void registerGameScene(core::World& world) { world.scenes().add(kGameScene, kGameBuildIndex, buildGameScene); }

}  // namespace velmora::game::scenes
