/*
 * Assembles the derby scene in its normal, trial and online forms. buildDerbyScene loads the arena
 * and car data first, then creates the manager and fills its fields with templates, level records,
 * sounds and UI; the templates are recipes whose lambdas run later, so they capture what they need
 * by value. The online manager is used through its DerbyModeIGM base, which lets one path set up
 * both kinds of run, with the online extras added last. The order of the steps matters, because
 * later ones read fields set by earlier ones.
 */
#include "game/scenes/derby_scene.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/platform/platform.h"
#include "engine/platform/window/actions.h"
#include "engine/platform/window/input.h"
#include "engine/platform/window/scancodes.h"
#include "engine/render/components.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particles.h"
#include "engine/vehicle/ai_car_controller.h"
#include "engine/vehicle/car_controller.h"
#include "game/derby/ai_derby_online_script.h"
#include "game/derby/ai_derby_script.h"
#include "game/derby/bullet_derby.h"
#include "game/derby/coin_derby.h"
#include "game/derby/derby_autopilot.h"
#include "game/derby/derby_car_parts.h"
#include "game/derby/derby_mode_igm.h"
#include "game/derby/derby_mode_online_manager.h"
#include "game/derby/player_derby_online_script.h"
#include "game/derby/player_derby_script.h"
#include "game/derby/rocket.h"
#include "game/level/builders/arena_builder.h"
#include "game/level/builders/car_template.h"
#include "game/level/data/derby_level_data.h"
#include "game/level/hud/ui_game_play.h"
#include "game/scenes/derby_online_ui.h"
#include "game/scenes/derby_ui.h"
#include "game/scenes/level_run_ui.h"
#include "game/scenes/level_run_world.h"
#include "game/scenes/played_level.h"
#include "game/scenes/scene_sounds.h"
#include "game/state/keys.h"
#include "game/state/layers.h"
#include "game/state/prefs.h"

namespace velmora::game::scenes {

namespace core = engine::core;
namespace render = engine::render;
namespace physics = engine::physics;
using derby::DerbyModeIGM;
using level::UIGamePlay;

namespace {

// The opponents' cars, by slot: five looks the player tells apart at a glance.
constexpr std::array<int, level::kDerbyOpponentTemplates> kOpponentCars{4, 7, 9, 12, 15};
// Effects sit over the bonnet, where the engine would burn.
constexpr glm::vec3 kEngineBayMetres{0.0f, 0.6f, 1.1f};
// Far larger than the models it surrounds (the health box is 1.2 m wide), so a car collects a
// pick-up by passing close to it.
constexpr glm::vec3 kPickUpTriggerMetres{2.6f, 2.6f, 2.6f};
// Longest along z, the axis on which the rocket model lies.
constexpr glm::vec3 kRocketTriggerMetres{0.8f, 0.8f, 1.6f};
// The online car's upper launch point: over the roof, a little behind it.
constexpr glm::vec3 kRocketUpMetres{0.0f, 2.5f, -0.5f};

using DerbyRunData = PlayedLevel<level::DerbyLevelData>;

// The played arena and the cars, or the run refused when the arena is damaged.
// `fixedLevel` 0: the saved level; the online match always plays its own.
std::optional<DerbyRunData> loadDerbyRun(core::World& world, int fixedLevel) {
  // Both the level count and the level files are taken from this same folder, so the number chosen
  // and the file opened belong together.
  const std::filesystem::path assets = world.resources().root();
  return loadPlayedLevel(
      world, level::derbyLevelCount(assets), {"derby level", "Derby level"},
      [&](int n) { return level::loadDerbyLevel(level::derbyLevelPath(assets, n)); }, fixedLevel);
}

// --- the effects every derby car carries, hidden until its health calls for them

core::GameObject& effect(core::World& world, const char* name, core::GameObject& car, render::ParticlePreset preset,
                         bool shown) {
  // A child of the car, so the effect travels with it and its position is in the car's own space.
  core::GameObject& o = world.createObject(name, &car);
  o.transform().setLocalPosition(kEngineBayMetres);
  auto& p = o.addComponent<render::ParticleSystem>(preset);
  // Sparks are active from the start but must not emit until something asks for them. The other
  // presets start hidden and play when their object is shown, so activating the object is enough.
  p.playOnAwake = preset != render::ParticlePreset::Sparks;
  o.setActive(shown);
  return o;
}

// A template because the player and opponent scripts, offline and online, are different types;
// each one only needs fields named SmokeBlast, Smoke and fireSmoke. The sparks are not stored in
// the script and exist just as a child named "Sparks".
template <typename Script>
void addCarEffects(core::World& world, core::GameObject& car, Script& script) {
  core::GameObject& blast = effect(world, "SmokeBlast", car, render::ParticlePreset::Explosion, false);
  blast.addComponent<derby::BurstOnShow>(80);
  script.SmokeBlast = &blast;
  script.Smoke = &effect(world, "Smoke", car, render::ParticlePreset::Smoke, false);
  script.fireSmoke = &effect(world, "fireSmoke", car, render::ParticlePreset::Fire, false);
  effect(world, "Sparks", car, render::ParticlePreset::Sparks, true);
}

// --- templates: opponents, their panels, the health pick-up, the rocket

template <typename Script>
std::vector<core::Template> opponentTemplates(const std::vector<core::Template>& cars) {
  // One template for each entry of kOpponentCars, in the same order, so an index into the result
  // is an opponent slot and not a car number.
  std::vector<core::Template> out;
  for (int car : kOpponentCars) {
    // Copied, so the lambda below does not depend on the caller's list. at() throws if the list is
    // too short; the highest slot value, 15, needs at least 16 cars.
    const core::Template base = cars.at(static_cast<std::size_t>(car));
    out.push_back({"opponent Car", [base](core::GameObject& root) {
                     core::World& world = root.world();
                     core::World::BuildScope scope(world);
                     // The plain car is built first, so the tag, layer, driver, sounds and script
                     // are added to a finished car and have the last word.
                     if (base.build) base.build(root);
                     root.setTag(state::tags::kOpponent);
                     root.setLayer(DerbyModeIGM::kOpponentLayer);
                     root.addComponent<engine::vehicle::AiCarController>();
                     addEngineSound(world, root, CarVoice::Opponent);
                     addImpactSounds(root, CarVoice::Opponent);
                     auto& script = root.addComponent<Script>();
                     addCarEffects(world, root, script);
                     root.addComponent<derby::RightingTippedCar>();
                   }});
  }
  return out;
}

// The trigger sits on the root while the visible box is a child raised by 0.8 m, so the look can
// change without touching the pick-up area.
core::Template healthTemplate() {
  return {"HealthPickUp", [](core::GameObject& root) {
            core::World& world = root.world();
            core::World::BuildScope scope(world);
            root.setTag(state::tags::kLife);
            root.addComponent<physics::BoxCollider>(kPickUpTriggerMetres,
                                                    physics::ColliderDefinition{.isTrigger = true});
            // Static, so all health pick-ups share the two materials, which are made once, when
            // the first is built.
            static const render::SharedMaterial white =
                render::makeMaterial("HealthWhite", {1, 1, 1, 1}, render::ShaderKind::Unlit);
            static const render::SharedMaterial green =
                render::makeMaterial("HealthGreen", {0.1f, 0.85f, 0.2f, 1}, render::ShaderKind::Unlit);
            core::GameObject& box = world.createObject("HealthBox", &root);
            box.transform().setLocalPosition({0, 0.8f, 0});
            box.transform().setLocalScale({1.2f, 1.2f, 1.2f});
            box.addComponent<render::MeshRenderer>(render::boxMesh(), white);
            // Two crossed bars, scaled within the box. A depth of 1.25 becomes 1.5 m on the 1.2 m
            // box, so each bar stands out 0.15 m at front and back and is not buried in the white
            // faces.
            for (glm::vec3 s : {glm::vec3(0.9f, 0.3f, 1.25f), glm::vec3(0.3f, 0.9f, 1.25f)}) {
              core::GameObject& bar = world.createObject("HealthCross", &box);
              bar.transform().setLocalScale(s);
              bar.addComponent<render::MeshRenderer>(render::boxMesh(), green);
            }
          }};
}

// Splits the rocket into a flying look and an explosion, both under the root that carries the
// trigger and the Rocket script.
core::Template rocketTemplate() {
  return {"Rocket", [](core::GameObject& root) {
            core::World& world = root.world();
            core::World::BuildScope scope(world);
            root.addComponent<physics::BoxCollider>(kRocketTriggerMetres,
                                                    physics::ColliderDefinition{.isTrigger = true});
            auto& rocket = root.addComponent<derby::Rocket>();
            static const render::SharedMaterial body = render::makeMaterial("RocketBody", {0.85f, 0.85f, 0.88f, 1});
            core::GameObject& look = world.createObject("rocket", &root);
            core::GameObject& tube = world.createObject("RocketTube", &look);
            // The cylinder stands along y; turning it by 90 degrees about x lays its long axis
            // along z, with the trail placed behind it at negative z.
            tube.transform().setLocalEulerAngles({90, 0, 0});
            tube.transform().setLocalScale({0.3f, 1.4f, 0.3f});
            tube.addComponent<render::MeshRenderer>(render::cylinderMesh(), body);
            core::GameObject& trail = world.createObject("RocketTrail", &look);
            trail.transform().setLocalPosition({0, 0, -0.8f});
            auto& flame = trail.addComponent<render::ParticleSystem>(render::ParticlePreset::Fire);
            flame.emissionPerSecond = 60.0f;
            // Attached to the look, so the flight sound belongs to the same object as the tube and
            // flame and goes with them when that object is switched off.
            addPlacedLoop(world, look, "rocket_flight");
            rocket.rocket = &look;
            // Hangs from the root beside the look, not under it, so the blast can still be shown
            // once the look is hidden.
            core::GameObject& boom = world.createObject("explode", &root);
            boom.addComponent<render::ParticleSystem>(render::ParticlePreset::Explosion);
            boom.addComponent<derby::BurstOnShow>(100);
            boom.setActive(false);
            rocket.explode = &boom;
          }};
}

// --- the played arena: its record, its coins and rocket pick-ups

void buildCoins(core::World& world, const level::DerbyLevelData& data, const level::DerbyArena& arena) {
  // Gives each coin field its coins and links both ways: the coin knows its field, and the field
  // lists its coins. No positions are set, so the coins all begin at the field's origin.
  static const render::SharedMaterial gold = render::makeMaterial("DerbyCoin", {1.0f, 0.78f, 0.12f, 1.0f});
  for (std::size_t f = 0; f < arena.coinFields.size(); ++f) {
    core::GameObject& field = *arena.coinFields[f];
    auto& parent = field.addComponent<derby::CoinDerbyParent>();
    // The arena's field objects and the level's field records are matched by index, so
    // buildDerbyArena has to keep them in the same order and number.
    for (int i = 0; i < data.coinFields[f].coins; ++i) {
      core::GameObject& coin = world.createObject("CoinDerby" + std::to_string(i), &field);
      coin.setTag(state::tags::kCoin);
      coin.addComponent<physics::BoxCollider>(kPickUpTriggerMetres, physics::ColliderDefinition{.isTrigger = true});
      core::GameObject& look = world.createObject("CoinModel", &coin);
      look.transform().setLocalPosition({0, 0.9f, 0});
      // Flattened along its axis and then tipped by 90 degrees, so the coin stands on edge like a
      // wheel and does not lie on the ground.
      look.transform().setLocalEulerAngles({90, 0, 0});
      look.transform().setLocalScale({1.1f, 0.12f, 1.1f});
      look.addComponent<render::MeshRenderer>(render::cylinderMesh(), gold);
      coin.addComponent<derby::CoinDerby>().parentCoin = &field;
      parent.coin.emplace_back(&coin);
    }
  }
}

void buildRocketPickUps(core::World& world, const level::DerbyArena& arena) {
  static const render::SharedMaterial crate = render::makeMaterial("RocketCrate", {0.3f, 0.42f, 0.2f, 1.0f});
  static const render::SharedMaterial tip = render::makeMaterial("RocketTip", {0.9f, 0.2f, 0.1f, 1.0f});
  for (std::size_t i = 0; i < arena.rocketPlaces.size(); ++i) {
    // Created outside the level's root, so switching that root on or off does not touch the
    // crates. They get no position here, only the place they belong to in parentCoin.
    core::GameObject& ammo = world.createObject("BulletRocket" + std::to_string(i));
    ammo.setTag(state::tags::kRocket);
    ammo.addComponent<physics::BoxCollider>(kPickUpTriggerMetres, physics::ColliderDefinition{.isTrigger = true});
    auto& bullet = ammo.addComponent<derby::BulletDerby>();
    bullet.parentCoin = arena.rocketPlaces[i];
    core::GameObject& box = world.createObject("AmmoCrate", &ammo);
    box.transform().setLocalPosition({0, 0.5f, 0});
    box.transform().setLocalScale({1.4f, 0.8f, 1.0f});
    box.addComponent<render::MeshRenderer>(render::boxMesh(), crate);
    core::GameObject& warhead = world.createObject("AmmoTip", &ammo);
    warhead.transform().setLocalPosition({0, 1.2f, 0});
    warhead.transform().setLocalScale({0.4f, 0.6f, 0.4f});
    warhead.addComponent<render::MeshRenderer>(render::cylinderMesh(), tip);
    // The two visible parts, listed apart from the crate object, so they can be hidden while the
    // object and its script stay active.
    bullet.listChild = {&box, &warhead};
  }
}

std::vector<core::Ref<core::GameObject>> refs(const std::vector<core::GameObject*>& objects) {
  return {objects.begin(), objects.end()};
}

// Makes a record for every level but builds only the played arena. With 5 levels and level 3
// played, LevlesScript holds 6 entries and only entry 3 is filled in.
void buildLevels(core::World& world, DerbyModeIGM& m, const DerbyRunData& data) {
  const int count = level::derbyLevelCount(world.resources().root());
  core::GameObject& levels = world.createObject("Levels");
  // The empty entry makes the index equal to the level number, which counts from 1.
  m.LevlesScript.emplace_back();  // entry 0 is never played
  for (int n = 1; n <= count; ++n) {
    core::GameObject& root = world.createObject("Level" + std::to_string(n), &levels);
    // Each level starts inactive, the played one too, so its arena is built under a root that is
    // still switched off.
    root.setActive(false);
    auto& record = root.addComponent<derby::LevelDataDerbyModeScript>();
    m.LevlesScript.emplace_back(&record);
    // The check comes after the record is stored; skipping earlier would shift the later records
    // away from their level numbers.
    if (n != data.played) continue;
    const level::DerbyLevelData& d = data.level;
    level::DerbyArena arena = level::buildDerbyArena(world, d, root);
    record.spawnPoint = refs(arena.spawnPoints);
    record.HealthSpawnPoint = refs(arena.healthPoints);
    record.waypoints = refs(arena.waypoints);
    record.totalAICars = d.totalAICars;
    record.LevelTimer = d.LevelTimer;
    record.medals = d.medals;
    record.enviornmentno = d.arenaMaterialPiece;
    record.respawningTime = d.respawningTime;
    record.Aispeed = d.maxSpeedKmh;
    record.nextwaypoinypassRadius = d.passRadiusMetres;
    // Gathers the renderers whose surface may change, so that the run can give them one of the
    // materials below.
    for (render::MeshRenderer* r : arena.surfaces) m.enviornmentMeshRenderer.emplace_back(r);
    buildCoins(world, d, arena);
    buildRocketPickUps(world, arena);
  }
  // The arena surfaces a run may draw: sand, asphalt, red clay, concrete.
  m.enviornmentMaterial = {render::makeMaterial("ArenaSand", {0.78f, 0.66f, 0.46f, 1}),
                           render::makeMaterial("ArenaAsphalt", {0.27f, 0.27f, 0.3f, 1}),
                           render::makeMaterial("ArenaClay", {0.66f, 0.38f, 0.25f, 1}),
                           render::makeMaterial("ArenaConcrete", {0.62f, 0.62f, 0.64f, 1})};
}

}  // namespace

// The derby's scene; the online match is the same arena with its own run, cars and screens.
void buildDerbyScene(core::World& world, bool trial, bool online) {
  // The online match asks for its fixed level; 0 lets the saved level decide.
  std::optional<DerbyRunData> data = loadDerbyRun(world, online ? derby::DerbyModeOnlineManager::kOnlineLevel : 0);
  if (!data) {
    // Nothing has been created yet at this point, so a refused run leaves no half-built derby
    // behind when the other scene is asked for.
    world.loadScene(1);
    return;
  }
  core::GameObject& managerObj = world.createObject(online ? "DerbyModeOnlineManager" : "DerbyModeIGM");
  derby::DerbyModeOnlineManager* onlineRun =
      online ? &managerObj.addComponent<derby::DerbyModeOnlineManager>() : nullptr;
  // Exactly one manager component exists. For an online run m refers to the same object as
  // onlineRun, so everything set through m reaches the online manager too.
  DerbyModeIGM& m = onlineRun ? *onlineRun : managerObj.addComponent<DerbyModeIGM>();
  m.Trial = trial;
  core::GameObject& hudObj = world.createObject("UIGamePlay");
  auto& hud = hudObj.addComponent<UIGamePlay>();

  buildRunCamera(world, m);
  buildLevels(world, m, *data);
  std::vector<core::Template> cars = level::carTemplatesFrom(data->cars);
  // Has to come before addPlayerVehicles, which takes the car list over by std::move. The
  // opponents keep their own copies of the templates they use.
  m.OpponentPlayers =
      online ? opponentTemplates<derby::AIDerbyOnlineScript>(cars) : opponentTemplates<derby::aiDerbyScript>(cars);
  m.healthobject = healthTemplate();
  m.rocketPrefab = rocketTemplate();
  // The callback outlives this function, so it captures the flag by value and takes the world from
  // the car it is given.
  addPlayerVehicles(world, m, std::move(cars), [online](core::GameObject& car) {
    core::World& w = car.world();
    if (online) {
      auto& script = car.addComponent<derby::PlayerDerbyOnlineScript>();
      addCarEffects(w, car, script);
      // A child of the car, so the launch point keeps its place over the roof as the car turns.
      core::GameObject& up = w.createObject("posRocketUp", &car);
      up.transform().setLocalPosition(kRocketUpMetres);
      script.posRocketUp = &up;
    } else {
      auto& script = car.addComponent<derby::PlayerDerbyScript>();
      addCarEffects(w, car, script);
    }
    car.addComponent<derby::DerbyAutopilot>();
    car.addComponent<derby::RightingTippedCar>();
  });
  // Each car's starting health is its template's.
  for (std::size_t i = 0; i < m.PlayerVehicles.size() && i < data->cars.size(); ++i) {
    core::Template& tpl = m.PlayerVehicles[i];
    // Wraps the existing recipe: the old build is moved into the new one and runs first, so that
    // the script exists when its health is set. The number is copied, because data is gone by the
    // time a car is built; an empty car entry gets the default.
    tpl.build = [build = std::move(tpl.build), health = data->cars[i]
                                                            ? data->cars[i]->derbyHealth
                                                            : level::kDefaultDerbyHealth](core::GameObject& car) {
      if (build) build(car);
      if (auto* script = car.getComponent<derby::PlayerDerbyScript>()) script->Health = script->fullHealth = health;
    };
  }

  LevelRunUi ui = buildLevelRunUi(world, m, hud, nullptr);
  m.useTimer = true;  // the time limit runs from the end of the countdown
  m.SoundBG1 = soundClip(world, "music_derby");
  m.SoundBG2 = soundClip(world, "music_race");
  // Runs before the online UI, which looks for parts of the finished derby screens and adapts
  // them.
  buildDerbyUi(world, ui, m, hud);
  if (onlineRun) {
    // Reads the two clips from m, so it must stay below the lines that load them.
    onlineRun->listSoundBG = {m.SoundBG1, m.SoundBG2};
    buildOnlineDerbyUi(world, ui, *onlineRun);
    buildClosingBox(world, data->level, *onlineRun);
  }
}

// The lambdas only pass on the trial and online flags; nothing is loaded until one of the scenes
// is opened. No scene here sets both flags.
void registerDerbyScenes(core::World& world) {
  world.scenes().add(kDerbyScene, -1, [](core::World& w) { buildDerbyScene(w, false, false); });
  world.scenes().add(kDerbyTrialScene, -1, [](core::World& w) { buildDerbyScene(w, true, false); });
  world.scenes().add(kDerbyOnlineScene, -1, [](core::World& w) { buildDerbyScene(w, false, true); });
}

}  // namespace velmora::game::scenes
