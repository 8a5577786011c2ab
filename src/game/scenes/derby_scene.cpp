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
#include "game/derby/ai_derby_script.h"
#include "game/derby/bullet_derby.h"
#include "game/derby/coin_derby.h"
#include "game/derby/derby_autopilot.h"
#include "game/derby/derby_mode_igm.h"
#include "game/level/hud/hit_feedback.h"
#include "game/derby/derby_markers.h"
#include "game/derby/derby_mode_online_manager.h"
#include "game/derby/ai_derby_online_script.h"
#include "game/derby/player_derby_online_script.h"
#include "game/derby/player_derby_script.h"
#include "game/derby/rocket.h"
#include "game/level/builders/arena_builder.h"
#include "game/level/builders/car_template.h"
#include "game/level/data/derby_level_data.h"
#include "game/level/hud/ui_game_play.h"
#include "game/level/hud/follow_target.h"
#include "game/level/hud/labels_give_way.h"
#include "game/level/hud/touch_pads_view.h"
#include "game/scenes/derby_online_ui.h"
#include "engine/ui/button_keys.h"
#include "game/scenes/level_run_ui.h"
#include "game/scenes/level_run_world.h"
#include "game/scenes/played_level.h"
#include "game/scenes/scene_sounds.h"
#include "game/scenes/ui_builder.h"
#include "game/state/actions.h"
#include "game/state/keys.h"
#include "game/state/palette.h"
#include "game/state/prefs.h"
#include "game/state/layers.h"

namespace velmora::game::scenes {

namespace core = engine::core;
namespace ui = engine::ui;
namespace render = engine::render;
namespace physics = engine::physics;
using derby::DerbyModeIGM;
using level::UIGamePlay;
using namespace ui_build;

namespace {

// The opponents' cars, by slot: five looks the player tells apart at a glance.
constexpr std::array<int, level::kDerbyOpponentTemplates> kOpponentCars{4, 7, 9, 12, 15};
// Effects sit over the bonnet, where the engine would burn.
constexpr glm::vec3 kEngineBayMetres{0.0f, 0.6f, 1.1f};
constexpr glm::vec3 kPickUpTriggerMetres{2.6f, 2.6f, 2.6f};
constexpr glm::vec3 kRocketTriggerMetres{0.8f, 0.8f, 1.6f};
constexpr glm::vec2 kPanelSize{140.0f, 18.0f};
// The online car's upper launch point: over the roof, a little behind it.
constexpr glm::vec3 kRocketUpMetres{0.0f, 2.5f, -0.5f};

using DerbyRunData = PlayedLevel<level::DerbyLevelData>;

// The played arena and the cars, or the run refused when the arena is damaged.
// `fixedLevel` 0: the saved level; the online match always plays its own.
std::optional<DerbyRunData> loadDerbyRun(core::World& world, int fixedLevel) {
  const std::filesystem::path assets = world.resources().root();
  return loadPlayedLevel(world, level::derbyLevelCount(assets), {"derby level", "Derby level"},
                         [&](int n) { return level::loadDerbyLevel(level::derbyLevelPath(assets, n)); }, fixedLevel);
}

// --- the effects every derby car carries, hidden until its health calls for them

core::GameObject& effect(core::World& world, const char* name, core::GameObject& car, render::ParticlePreset preset,
                         bool shown) {
  core::GameObject& o = world.createObject(name, &car);
  o.transform().setLocalPosition(kEngineBayMetres);
  auto& p = o.addComponent<render::ParticleSystem>(preset);
  p.playOnAwake = preset != render::ParticlePreset::Sparks;
  o.setActive(shown);
  return o;
}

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
  std::vector<core::Template> out;
  for (int car : kOpponentCars) {
    const core::Template base = cars.at(static_cast<std::size_t>(car));
    out.push_back({"opponent Car", [base](core::GameObject& root) {
                     core::World& world = root.world();
                     core::World::BuildScope scope(world);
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

// Marks at each quarter over a health bar: its length reads against them without its colour.
// A full bar's colour: the scene's own, or in the colour-blind palette its colour for full health
// (a red full bar would read as the palette's "low").
glm::vec4 startingBarColour(glm::vec4 usual) {
  return state::colourBlindPalette() ? derby::healthBandColour(1, 1) : usual;
}

// `bar` is the bar's own place; its pivot is its middle across.
void healthScale(core::World& world, core::GameObject& parent, const Place& bar) {
  for (int q = 1; q <= 3; ++q) {
    const float x = bar.offset.x + bar.size.x * (static_cast<float>(q) / 4.0f - 0.5f);
    image(world, "HealthTick" + std::to_string(q), parent, {bar.anchor, bar.pivot, {x, bar.offset.y}, {3, bar.size.y}},
          {0, 0, 0, 0.55f});
  }
}

core::Template healthPanelTemplate() {
  return {"PositionPanel", [](core::GameObject& root) {
            core::World& world = root.world();
            core::World::BuildScope scope(world);
            root.addComponent<ui::RectTransform>(ui::RectLayout{.sizeDelta = kPanelSize});
            auto& label = root.addComponent<level::FollowTarget>();
            image(world, "PanelBack", root, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kPanelSize + glm::vec2(6)}, {0, 0, 0, 0.7f});
            ui::Image& bar = image(world, "HealthBar", root, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kPanelSize},
                                   startingBarColour({0.9f, 0.15f, 0.1f, 1.0f}));
            bar.fillMethod = ui::FillMethod::Horizontal;
            label.HealthImage = &bar;
            healthScale(world, root, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kPanelSize});
            label.nameCar = &text(world, "nameCar", root, "", 18, {{0.5f, 1.0f}, {0.5f, 0.0f}, {0, 4}, {220, 24}});
          }};
}

core::Template healthTemplate() {
  return {"HealthPickUp", [](core::GameObject& root) {
            core::World& world = root.world();
            core::World::BuildScope scope(world);
            root.setTag(state::tags::kLife);
            root.addComponent<physics::BoxCollider>(kPickUpTriggerMetres, physics::ColliderDefinition{.isTrigger = true});
            static const render::SharedMaterial white = render::makeMaterial("HealthWhite", {1, 1, 1, 1}, render::ShaderKind::Unlit);
            static const render::SharedMaterial green = render::makeMaterial("HealthGreen", {0.1f, 0.85f, 0.2f, 1}, render::ShaderKind::Unlit);
            core::GameObject& box = world.createObject("HealthBox", &root);
            box.transform().setLocalPosition({0, 0.8f, 0});
            box.transform().setLocalScale({1.2f, 1.2f, 1.2f});
            box.addComponent<render::MeshRenderer>(render::boxMesh(), white);
            for (glm::vec3 s : {glm::vec3(0.9f, 0.3f, 1.25f), glm::vec3(0.3f, 0.9f, 1.25f)}) {
              core::GameObject& bar = world.createObject("HealthCross", &box);
              bar.transform().setLocalScale(s);
              bar.addComponent<render::MeshRenderer>(render::boxMesh(), green);
            }
          }};
}

core::Template rocketTemplate() {
  return {"Rocket", [](core::GameObject& root) {
            core::World& world = root.world();
            core::World::BuildScope scope(world);
            root.addComponent<physics::BoxCollider>(kRocketTriggerMetres, physics::ColliderDefinition{.isTrigger = true});
            auto& rocket = root.addComponent<derby::Rocket>();
            static const render::SharedMaterial body = render::makeMaterial("RocketBody", {0.85f, 0.85f, 0.88f, 1});
            core::GameObject& look = world.createObject("rocket", &root);
            core::GameObject& tube = world.createObject("RocketTube", &look);
            tube.transform().setLocalEulerAngles({90, 0, 0});
            tube.transform().setLocalScale({0.3f, 1.4f, 0.3f});
            tube.addComponent<render::MeshRenderer>(render::cylinderMesh(), body);
            core::GameObject& trail = world.createObject("RocketTrail", &look);
            trail.transform().setLocalPosition({0, 0, -0.8f});
            auto& flame = trail.addComponent<render::ParticleSystem>(render::ParticlePreset::Fire);
            flame.emissionPerSecond = 60.0f;
            addPlacedLoop(world, look, "rocket_flight");
            rocket.rocket = &look;
            core::GameObject& boom = world.createObject("explode", &root);
            boom.addComponent<render::ParticleSystem>(render::ParticlePreset::Explosion);
            boom.addComponent<derby::BurstOnShow>(100);
            boom.setActive(false);
            rocket.explode = &boom;
          }};
}

// --- the played arena: its record, its coins and rocket pick-ups

void buildCoins(core::World& world, const level::DerbyLevelData& data, const level::DerbyArena& arena) {
  static const render::SharedMaterial gold = render::makeMaterial("DerbyCoin", {1.0f, 0.78f, 0.12f, 1.0f});
  for (std::size_t f = 0; f < arena.coinFields.size(); ++f) {
    core::GameObject& field = *arena.coinFields[f];
    auto& parent = field.addComponent<derby::CoinDerbyParent>();
    for (int i = 0; i < data.coinFields[f].coins; ++i) {
      core::GameObject& coin = world.createObject("CoinDerby" + std::to_string(i), &field);
      coin.setTag(state::tags::kCoin);
      coin.addComponent<physics::BoxCollider>(kPickUpTriggerMetres, physics::ColliderDefinition{.isTrigger = true});
      core::GameObject& look = world.createObject("CoinModel", &coin);
      look.transform().setLocalPosition({0, 0.9f, 0});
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
    bullet.listChild = {&box, &warhead};
  }
}

std::vector<core::Ref<core::GameObject>> refs(const std::vector<core::GameObject*>& objects) {
  return {objects.begin(), objects.end()};
}

void buildLevels(core::World& world, DerbyModeIGM& m, const DerbyRunData& data) {
  const int count = level::derbyLevelCount(world.resources().root());
  core::GameObject& levels = world.createObject("Levels");
  m.LevlesScript.emplace_back();  // entry 0 is never played
  for (int n = 1; n <= count; ++n) {
    core::GameObject& root = world.createObject("Level" + std::to_string(n), &levels);
    root.setActive(false);
    auto& record = root.addComponent<derby::LevelDataDerbyModeScript>();
    m.LevlesScript.emplace_back(&record);
    if (n != data.played) continue;
    const level::DerbyLevelData& d = data.level;
    level::DerbyArena arena = level::buildDerbyArena(world, d, root);
    record.spawnPoint = refs(arena.spawnPoints);
    record.HealthSpawnPoint = refs(arena.healthPoints);
    record.waypoints = refs(arena.waypoints);
    record.totalAICars = d.totalAICars;
    record.LevelTimer = d.LevelTimer;
    record.enviornmentno = d.arenaMaterialPiece;
    record.respawningTime = d.respawningTime;
    record.Aispeed = d.maxSpeedKmh;
    record.nextwaypoinypassRadius = d.passRadiusMetres;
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

// --- the derby's HUD and popups

// Markers for the cars and rockets out of view: five opponents at most and a few rockets.
constexpr int kMarkerCount = 8;

void buildDerbyHud(core::World& world, core::GameObject& layer, DerbyModeIGM& m, UIGamePlay& hud) {
  // Under every other HUD widget: the floating panels.
  m.positionCanvas = &group(world, "positionCanvas", layer);
  m.positionCanvas->addComponent<level::LabelsGiveWay>();
  m.StartRaceText = &text(world, "StartRaceText", layer, "", 72, {{0.5f, 0.6f}, {0.5f, 0.5f}, {0, 0}, {900, 110}});
  // The counts end left of the speaker (x 190), and the health bar sits under the drive hint.
  text(world, "CarsLeftLabel", layer, "OPPONENTS", 22, {{0, 1}, {0, 1}, {20, -20}, {130, 30}}, ui::TextAlignment::Left);
  m.CarsLeftText = &text(world, "CarsLeftText", layer, "0", 40, {{0, 1}, {0, 1}, {146, -14}, {40, 44}}, ui::TextAlignment::Left);
  text(world, "ChancesLeftLabel", layer, "CHANCES", 22, {{0, 1}, {0, 1}, {20, -64}, {130, 30}}, ui::TextAlignment::Left);
  m.ChancesLeftText =
      &text(world, "ChancesLeftText", layer, "2", 40, {{0, 1}, {0, 1}, {146, -58}, {40, 44}}, ui::TextAlignment::Left);
  image(world, "HealthBack", layer, {{0.5f, 1}, {0.5f, 1}, {0, -128}, {366, 30}}, {0, 0, 0, 0.6f});
  const Place barPlace{{0.5f, 1}, {0.5f, 1}, {0, -131}, {360, 24}};
  ui::Image& bar = image(world, "HealthImage", layer, barPlace, startingBarColour(derby::kHealthGreen));
  bar.fillMethod = ui::FillMethod::Horizontal;
  m.HealthImage = &bar;
  healthScale(world, layer, barPlace);
  auto& figure = layer.addComponent<derby::HealthFigure>();
  figure.run = &m;
  figure.text = &text(world, "HealthText", layer, "", 20, {{0.5f, 1}, {0.0f, 1}, {190, -129}, {120, 28}},
                      ui::TextAlignment::Left);
  m.CrackPanel = hud.effCrack;

  ui::Button& rocket = button(world, "btnRocket", layer, "ROCKET", {{1, 0}, {1, 0}, {-30, 230}, {170, 84}},
                              "ClickButtonRocket", [&m] { m.ClickButtonRocket(); }, {0.75f, 0.16f, 0.12f, 1});
  m.btnRocket = &rocket;
  // The action table's rocket row fires it, from the keyboard and the pad alike.
  rocket.gameObject().addComponent<ui::ButtonKeys>(std::string(state::action::ROCKET));
  m.textNumberRocket =
      &text(world, "textNumberRocket", rocket.gameObject(), "1", 30, {{1, 1}, {0.5f, 0.5f}, {-6, -6}, {44, 44}});

  // The cars and rockets out of view, at the screen's edge: a disc each, with its health or "!".
  auto& markers = layer.addComponent<derby::DerbyMarkers>();
  markers.run = &m;
  if (auto* cam = m.chaseCamera.get()) markers.camera = cam->gameObject().getComponent<render::Camera>();
  for (int i = 0; i < kMarkerCount; ++i) {
    ui::Image& disc = image(world, "DerbyMarker" + std::to_string(i), layer, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {56, 56}},
                            kWhite, "Icons/disc");
    ui::Text& label = text(world, "DerbyMarkerText" + std::to_string(i), disc.gameObject(), "", 24,
                           {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {56, 56}});
    label.color = {0.08f, 0.08f, 0.1f, 1.0f};
    disc.gameObject().setActive(false);
    markers.markers.push_back({&disc, &label});
  }

  // A hit flashes the screen and shakes the camera.
  auto& feel = layer.addComponent<level::HitFeedback>();
  ui::Image& flash = image(world, "HitFlash", layer, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, {1, 0, 0, 0});
  // Stretched over the whole screen, whatever its shape.
  if (auto* rect = flash.gameObject().getComponent<ui::RectTransform>()) {
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
  }
  flash.gameObject().setActive(false);
  feel.flash = &flash;
  if (auto* cam = m.chaseCamera.get()) feel.camera = &cam->gameObject();
}

// The start's hint names the rocket's control in the words of the device in use: the button on a
// touch screen, Y on a pad, the key (F unless the player bound another) on the keyboard.
std::string startingHint(const core::World& world) {
  std::string fire = "F";
  if (level::TouchPadsView::drivesByTouch(world)) {
    fire = "the ROCKET button";
  } else if (const auto* input = world.service<engine::platform::Input>(); input && input->gamepadCount() > 0) {
    fire = "Y";
  } else if (const auto* actions = world.service<engine::platform::ActionMap>()) {
    if (const auto& keys = actions->keys(state::action::ROCKET); !keys.empty()) fire = engine::platform::scancodeName(keys.front());
  }
  return "Ram them, fire a rocket with " + fire + ", and stay inside the arena.";
}

void buildDerbyPopups(core::World& world, core::GameObject& layer, DerbyModeIGM& m) {
  core::GameObject& starting = panel(world, "startingPopup", layer, {720, 380});
  m.startingPopup = &starting;
  core::GameObject& card = *starting.findChild("Card");
  text(world, "StartingTitle", card, "WRECK EVERY OPPONENT!", 40, {{0.5f, 1}, {0.5f, 1}, {0, -30}, {660, 56}});
  text(world, "StartingHint", card, startingHint(world), 24, {{0.5f, 1}, {0.5f, 1}, {0, -96}, {660, 70}});
  core::Ref<core::GameObject> startingRef(&starting);
  button(world, "WatchAdsGetRocket", card, "+2 ROCKETS FOR A VIDEO", {{0.5f, 0}, {0.5f, 0}, {-160, 50}, {300, 76}},
         "WatchAdsGetRocket", [&m] { m.WatchAdsGetRocket(); }, kVideoButtonColour);
  button(world, "startTheRace", card, "FIGHT!", {{0.5f, 0}, {0.5f, 0}, {180, 50}, {260, 76}}, "startTheRace",
         [&m, startingRef] {
           core::setActive(startingRef, false);
           m.startTheRace();
         });
  focusScope(&starting, "startTheRace");

  core::GameObject& pop = panel(world, "popRocket", layer, {640, 340});
  m.popRocket = &pop;
  core::GameObject& popCard = *pop.findChild("Card");
  text(world, "PopRocketTitle", popCard, "NO ROCKETS LEFT", 40, {{0.5f, 1}, {0.5f, 1}, {0, -30}, {580, 56}});
  core::Ref<core::GameObject> popRef(&pop);
  button(world, "WatchAdsGetRocketPopup", popCard, "+2 ROCKETS FOR A VIDEO", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, -10}, {360, 76}},
         "WatchAdsGetRocketPopup", [&m] { m.WatchAdsGetRocketPopup(); }, kVideoButtonColour);
  button(world, "DeactivatePanel@popRocket", popCard, "CLOSE", {{0.5f, 0}, {0.5f, 0}, {0, 36}, {220, 56}}, "DeactivatePanel",
         [&m, popRef] { m.DeactivatePanel(popRef.get()); }, {0.3f, 0.3f, 0.35f, 1}, "popRocket");
  pop.setActive(false);
  focusScope(&pop, "DeactivatePanel@popRocket");
}

}  // namespace

// The derby's scene; the online match is the same arena with its own run, cars and screens.
void buildDerbyScene(core::World& world, bool trial, bool online) {
  std::optional<DerbyRunData> data = loadDerbyRun(world, online ? derby::DerbyModeOnlineManager::kOnlineLevel : 0);
  if (!data) {
    world.loadScene(1);
    return;
  }
  core::GameObject& managerObj = world.createObject(online ? "DerbyModeOnlineManager" : "DerbyModeIGM");
  derby::DerbyModeOnlineManager* onlineRun = online ? &managerObj.addComponent<derby::DerbyModeOnlineManager>() : nullptr;
  DerbyModeIGM& m = onlineRun ? *onlineRun : managerObj.addComponent<DerbyModeIGM>();
  m.Trial = trial;
  core::GameObject& hudObj = world.createObject("UIGamePlay");
  auto& hud = hudObj.addComponent<UIGamePlay>();

  buildRunCamera(world, m);
  buildLevels(world, m, *data);
  std::vector<core::Template> cars = level::carTemplatesFrom(data->cars);
  m.OpponentPlayers = online ? opponentTemplates<derby::AIDerbyOnlineScript>(cars) : opponentTemplates<derby::aiDerbyScript>(cars);
  m.position = healthPanelTemplate();
  m.healthobject = healthTemplate();
  m.rocketPrefab = rocketTemplate();
  addPlayerVehicles(world, m, std::move(cars), [online](core::GameObject& car) {
    core::World& w = car.world();
    if (online) {
      auto& script = car.addComponent<derby::PlayerDerbyOnlineScript>();
      addCarEffects(w, car, script);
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
    tpl.build = [build = std::move(tpl.build), health = data->cars[i] ? data->cars[i]->derbyHealth : level::kDefaultDerbyHealth](core::GameObject& car) {
      if (build) build(car);
      if (auto* script = car.getComponent<derby::PlayerDerbyScript>()) script->Health = script->fullHealth = health;
    };
  }

  LevelRunUi ui = buildLevelRunUi(world, m, hud, nullptr);
  m.useTimer = true;  // the time limit runs from the end of the countdown
  m.SoundBG1 = soundClip(world, "music_derby");
  m.SoundBG2 = soundClip(world, "music_race");
  buildDerbyHud(world, *ui.modeHud, m, hud);
  buildDerbyPopups(world, *ui.modePopups, m);
  if (onlineRun) {
    onlineRun->listSoundBG = {m.SoundBG1, m.SoundBG2};
    buildOnlineDerbyUi(world, ui, *onlineRun);
    buildClosingBox(world, data->level, *onlineRun);
  }
}

void registerDerbyScenes(core::World& world) {
  world.scenes().add(kDerbyScene, -1, [](core::World& w) { buildDerbyScene(w, false, false); });
  world.scenes().add(kDerbyTrialScene, -1, [](core::World& w) { buildDerbyScene(w, true, false); });
  world.scenes().add(kDerbyOnlineScene, -1, [](core::World& w) { buildDerbyScene(w, false, true); });
}

}  // namespace velmora::game::scenes
