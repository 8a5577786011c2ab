#include "game/scenes/race_scene.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/platform/platform.h"
#include "engine/render/components.h"
#include "engine/vehicle/ai_car_controller.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/engine_sound.h"
#include "game/level/builders/car_template.h"
#include "game/level/builders/track_builder.h"
#include "game/level/data/race_level_data.h"
#include "game/level/hud/ui_game_play.h"
#include "game/race/ai_data.h"
#include "game/race/finish_line.h"
#include "game/race/opponent_follow.h"
#include "game/race/player_race_script.h"
#include "game/race/race_mode_igm.h"
#include "game/scenes/level_run_ui.h"
#include "game/scenes/level_run_world.h"
#include "game/scenes/played_level.h"
#include "game/scenes/race_ui.h"
#include "game/scenes/scene_sounds.h"
#include "game/state/keys.h"
#include "game/state/layers.h"
#include "game/state/prefs.h"

namespace velmora::game::scenes {

namespace core = engine::core;
namespace render = engine::render;
namespace vehicle = engine::vehicle;
using race::RaceModeIGM;

namespace {

// The see-through volume reaches this far round the followed car, so it turns see-through a
// moment before the player's car is inside it and the player never looks at its inside.
constexpr glm::vec3 kFollowMarginMetres{1.2f, 1.0f, 2.0f};
// Waypoints stand this high over the track: a car put back on one lands on its wheels.
constexpr float kWaypointLiftMetres = 0.6f;

using RaceRunData = PlayedLevel<level::RaceLevelData>;

// The played race level and the cars, or the run refused when the level is damaged.
std::optional<RaceRunData> loadRaceRun(core::World& world) {
  const std::filesystem::path assets = world.resources().root();
  return loadPlayedLevel(world, level::raceLevelCount(assets), {"race level", "Race"},
                         [&](int n) { return level::loadRaceLevel(level::raceLevelPath(assets, n)); });
}

core::GameObject& poseObject(core::World& world, const std::string& name, core::GameObject& parent, glm::vec3 position,
                             glm::quat rotation) {
  core::GameObject& o = world.createObject(name, &parent);
  o.transform().setPosition(position);
  o.transform().setRotation(rotation);
  return o;
}

// A path's points, each facing the next (the last as the one before it): an opponent put back on
// a waypoint looks along its path.
core::GameObject& buildWaypoints(core::World& world, const std::string& name, core::GameObject& parent,
                                 const std::vector<glm::vec3>& points) {
  core::GameObject& container = world.createObject(name, &parent);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const glm::vec3 a = points[i == points.size() - 1 ? i - 1 : i], b = points[i == points.size() - 1 ? i : i + 1];
    const float yaw = glm::degrees(std::atan2(b.x - a.x, b.z - a.z));
    poseObject(world, "Waypoint" + std::to_string(i), container, points[i] + glm::vec3(0, kWaypointLiftMetres, 0),
               core::Transform::fromEuler({0.0f, yaw, 0.0f}));
  }
  return container;
}

core::GameObject& zone(core::World& world, const std::string& name, core::GameObject& parent, const level::Box& box,
                       const std::string& tag) {
  core::GameObject& o = poseObject(world, name, parent, box.position, core::Transform::fromEuler(box.rotation));
  o.setTag(tag);
  o.addComponent<engine::physics::BoxCollider>(box.size, engine::physics::ColliderDefinition{.isTrigger = true});
  return o;
}

// The race's parts on top of the track the track builder draws: the grid, the opponents' paths,
// their hazards and brake zones, the finish line's counter.
void buildRaceParts(core::World& world, RaceModeIGM& m, race::LevelDataRaceModeScript& record,
                    const level::RaceLevelData& data, const level::StuntTrack& track, core::GameObject& root) {
  record.spawnPoint.emplace_back(track.spawnPoint);
  for (std::size_t k = 1; k < data.spawnPoint.size(); ++k)
    record.spawnPoint.emplace_back(&poseObject(world, "spawnPoint" + std::to_string(k), root,
                                               data.spawnPoint[k].position,
                                               core::Transform::fromEuler(data.spawnPoint[k].rotation)));
  core::GameObject& paths = world.createObject("waypoints", &root);
  for (std::size_t k = 0; k < data.waypoints.size(); ++k)
    record.waypoints.emplace_back(&buildWaypoints(world, "Path" + std::to_string(k), paths, data.waypoints[k]));
  core::GameObject& hazards = world.createObject("AiHazards", &root);
  for (std::size_t i = 0; i < data.aiHazards.size(); ++i)
    zone(world, "AiHazard" + std::to_string(i), hazards, data.aiHazards[i], state::tags::kAiCollider);
  core::GameObject& brakes = world.createObject("BrakeZones", &root);
  for (std::size_t i = 0; i < data.brakeZones.size(); ++i)
    zone(world, "BrakeZone" + std::to_string(i), brakes, data.brakeZones[i].box, state::tags::kUntagged)
        .addComponent<vehicle::BrakeZone>(data.brakeZones[i].targetSpeedKmh);
  if (core::GameObject* finish = track.finish) {
    auto& line = finish->addComponent<race::FinishLine>();
    line.GameMAnager = &m;
    line.position = 0;  // the player who arrives first finds no opponent counted before
  }
}

void buildLevels(core::World& world, RaceModeIGM& m, const RaceRunData& data) {
  const int levelCount = level::raceLevelCount(world.resources().root());
  core::GameObject& levels = world.createObject("Levels");
  m.LevlesScript.emplace_back();  // entry 0 is never played
  for (int n = 1; n <= levelCount; ++n) {
    core::GameObject& root = world.createObject("Level" + std::to_string(n), &levels);
    root.setActive(false);
    auto& record = root.addComponent<race::LevelDataRaceModeScript>();
    m.LevlesScript.emplace_back(&record);
    if (n != data.played) continue;
    level::StuntTrack track = level::buildStuntLevel(world, level::trackLayout(data.level), root);
    record.checkpoints = track.checkpoints;
    record.CameraPosition = track.cameraPosition;
    record.finishCameraTargetPosition = track.finishCamera;
    record.autopilotPath = track.autopilotPath;
    record.LevelTimer = data.level.LevelTimer;
    record.medals = data.level.medals;
    record.totalAICars = data.level.totalAICars;
    record.opponents = data.level.opponents;
    buildRaceParts(world, m, record, data.level, track, root);
  }
}

// Every material of the car, made its own where it was shared with other cars (the glass, the
// lights, the wheels), so fading this car leaves every other car as it is.
std::vector<render::SharedMaterial> ownMaterials(core::GameObject& car) {
  std::map<const render::Material*, render::SharedMaterial> copies;
  std::vector<render::SharedMaterial> out;
  for (render::MeshRenderer* r : car.getComponentsInChildren<render::MeshRenderer>()) {
    if (!r->material) continue;
    auto [it, fresh] = copies.try_emplace(r->material.get());
    if (fresh) {
      const render::Material& shared = *r->material;
      it->second = render::makeMaterial(shared.name, shared.color(), shared.shader);
      it->second->mainTexture = shared.mainTexture;
      out.push_back(it->second);
    }
    r->material = it->second;
  }
  return out;
}

// The opponents' cars: the level's car templates with a computer driver set as the level says,
// tagged "opponent" on the opponents' physics layer.
std::vector<core::Template> opponentTemplates(const RaceRunData& data) {
  std::vector<core::Template> cars = level::carTemplatesFrom(data.cars);
  std::vector<core::Template> out;
  for (std::size_t k = 0; k < data.level.opponents.size(); ++k) {
    const level::RaceOpponent driver = data.level.opponents[k];
    core::Template tpl = cars[static_cast<std::size_t>(driver.car)];
    auto build = tpl.build;
    tpl.name = "Opponent" + std::to_string(k);
    tpl.build = [build, driver](core::GameObject& root) {
      root.setLayer(RaceModeIGM::kOpponentLayer);
      if (build) build(root);
      root.setTag(state::tags::kOpponent);
      auto& ai = root.addComponent<vehicle::AiCarController>();
      ai.setResetZoneTag(state::tags::kCollider);
      ai.setMaxSpeedKmh(driver.maxSpeedKmh);
      ai.setPassRadiusMetres(driver.passRadiusMetres);
      addEngineSound(root.world(), root, CarVoice::Opponent);
      addImpactSounds(root, CarVoice::Opponent);
      root.addComponent<race::AiData>().carMaterials = ownMaterials(root);
    };
    out.push_back(std::move(tpl));
  }
  return out;
}

// The volume that rides with the first opponent and fades it while the player is inside.
void buildOpponentFollow(core::World& world, const RaceRunData& data) {
  if (data.level.totalAICars <= 0) return;
  const auto& first = data.cars[static_cast<std::size_t>(data.level.opponents.front().car)];
  const glm::vec3 body = first ? first->look.bodySize : level::CarLook{}.bodySize;
  core::GameObject& volume = world.createObject("OpponentFollow");
  volume.addComponent<engine::physics::BoxCollider>(body + 2.0f * kFollowMarginMetres,
                                                    engine::physics::ColliderDefinition{.isTrigger = true});
  volume.addComponent<race::OpponentFollow>();
}

}  // namespace

void buildRaceScene(core::World& world, bool trial) {
  std::optional<RaceRunData> data = loadRaceRun(world);
  if (!data) {
    world.loadScene(1);
    return;
  }
  core::GameObject& managerObj = world.createObject("RaceModeIGM");
  auto& m = managerObj.addComponent<RaceModeIGM>();
  m.Trial = trial;
  // The race clock runs from the scene's start, the lights included.
  m.useTimer = true;
  core::GameObject& hudObj = world.createObject("UIGamePlay");
  auto& hud = hudObj.addComponent<level::UIGamePlay>();

  buildRunCamera(world, m);
  buildLevels(world, m, *data);
  addPlayerVehicles(world, m, level::carTemplatesFrom(data->cars), [](core::GameObject& car) {
    car.setLayer(RaceModeIGM::kPlayerLayer);
    car.addComponent<race::PlayerRaceScript>();
  });
  m.OpponentPlayers = opponentTemplates(*data);
  buildOpponentFollow(world, *data);

  buildRaceUi(world, buildLevelRunUi(world, m, hud, &m), m);
}

void registerRaceScenes(core::World& world) {
  world.scenes().add(kRaceScene, kRaceBuildIndex, [](core::World& w) { buildRaceScene(w, false); });
  world.scenes().add(kRaceTrialScene, kRaceTrialBuildIndex, [](core::World& w) { buildRaceScene(w, true); });
}

}  // namespace velmora::game::scenes
