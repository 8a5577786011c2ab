#include "game/scenes/menu_garage.h"

#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/render/components.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/vehicle/car_controller.h"
#include "game/extras/roate_3d.h"
#include "game/level/builders/car_paint.h"
#include "game/level/builders/car_template.h"
#include "game/level/data/car_data.h"
#include "game/menu/rotate_camera.h"
#include "game/scenes/ui_builder.h"

namespace velmora::game::scenes {

namespace core = engine::core;
namespace ui = engine::ui;
namespace render = engine::render;
using menu::MainMenuManager;
using namespace ui_build;

namespace {

// Where the car is made: its middle just above the 0.9 m at which the tallest car of the list
// rests on its wheels, so none starts inside the floor and none drops far onto it.
constexpr glm::vec3 kCarSpot{0.0f, 0.95f, 0.0f};
// Nose towards the camera's first view, turned a little: the three-quarter look of a showroom.
constexpr float kCarYawDegrees = 80.0f;
// The camera circles a point under the car's middle, which lifts the car on screen clear of the
// car list along the bottom.
constexpr glm::vec3 kOrbitCentre{0.0f, 0.3f, 0.0f};
constexpr float kTurntableDiameterMetres = 8.0f;
// Close enough that a 4-5 m car fills the middle of the screen between the side columns.
constexpr float kOrbitDistanceMetres = 7.5f;
// A slow showroom turn: 8 degrees a second with the default xSpeed, once round in 45 s.
constexpr float kOrbitSpeed = 4.0f;
constexpr glm::vec4 kMarkColour{1.0f, 0.82f, 0.1f, 1.0f};
constexpr glm::vec4 kDimButtonColour{0.3f, 0.3f, 0.35f, 1.0f};
constexpr int kListColumns = 9;  // two rows of nine pictures

std::string carPicture(int carNumber) { return "ImageCar/Car_" + std::to_string(carNumber); }

// --- the 3D stand

// The showroom round the stand: a hall of eight walls with tall windows of evening sky, pillars
// between them, a lit band under the ceiling and a ring of floor lights round the turntable,
// so the car stands in a place rather than a void. Static boxes in a handful of colours: the
// renderer merges them into a few draws.
constexpr int kShowroomWalls = 8;
constexpr float kShowroomRadiusMetres = 18.0f;
constexpr float kShowroomHeightMetres = 9.0f;
constexpr float kFloorLightRingMetres = 4.4f;
constexpr int kFloorLights = 24;

void showroomBox(core::World& world, core::GameObject& parent, const render::SharedMaterial& look, glm::vec3 position,
                 glm::vec3 size, float yawDegrees) {
  core::GameObject& o = world.createObject("ShowroomPart", &parent);
  o.transform().setLocalPosition(position);
  o.transform().setLocalEulerAngles({0.0f, yawDegrees, 0.0f});
  o.transform().setLocalScale(size);
  o.addComponent<render::MeshRenderer>(render::boxMesh(), look).isStatic = true;
}

void buildShowroom(core::World& world, core::GameObject& floor) {
  core::GameObject& hall = world.createObject("Showroom", &floor);
  hall.transform().setLocalPosition({0.0f, 0.5f, 0.0f});
  const render::SharedMaterial wall = render::makeMaterial("ShowroomWall", {0.80f, 0.78f, 0.74f, 1.0f});
  const render::SharedMaterial pillar = render::makeMaterial("ShowroomPillar", {0.30f, 0.32f, 0.38f, 1.0f});
  const render::SharedMaterial window =
      render::makeMaterial("ShowroomWindow", {0.98f, 0.62f, 0.36f, 1.0f}, render::ShaderKind::Unlit);
  const render::SharedMaterial glow =
      render::makeMaterial("ShowroomLight", {1.0f, 0.97f, 0.88f, 1.0f}, render::ShaderKind::Unlit);
  const render::SharedMaterial tiles = render::makeMaterial("ShowroomFloor", {0.16f, 0.17f, 0.20f, 1.0f});
  const float side = 2.0f * kShowroomRadiusMetres * std::tan(glm::pi<float>() / kShowroomWalls);
  for (int i = 0; i < kShowroomWalls; ++i) {
    const float yaw = 360.0f * static_cast<float>(i) / kShowroomWalls;
    const float a = glm::radians(yaw);
    const glm::vec3 out(std::sin(a), 0.0f, std::cos(a));
    const float h = kShowroomHeightMetres;
    showroomBox(world, hall, wall, out * kShowroomRadiusMetres + glm::vec3(0, h / 2, 0), {side, h, 0.4f}, yaw);
    // A tall window a little in front of the wall, and the lit band along the top.
    showroomBox(world, hall, window, out * (kShowroomRadiusMetres - 0.25f) + glm::vec3(0, 3.6f, 0),
                {side * 0.62f, 5.0f, 0.1f}, yaw);
    showroomBox(world, hall, glow, out * (kShowroomRadiusMetres - 0.3f) + glm::vec3(0, h - 0.6f, 0), {side, 0.3f, 0.1f},
                yaw);
    // A pillar at the corner to the next wall.
    const float c = a + glm::pi<float>() / kShowroomWalls;
    const float corner = kShowroomRadiusMetres / std::cos(glm::pi<float>() / kShowroomWalls) - 0.3f;
    showroomBox(world, hall, pillar, glm::vec3(std::sin(c), 0.0f, std::cos(c)) * corner + glm::vec3(0, h / 2, 0),
                {1.0f, h, 1.0f}, glm::degrees(c));
    // A window's mullions, so the glass reads as a window and not a poster.
    for (const float along : {-0.31f, -0.103f, 0.103f, 0.31f})
      showroomBox(world, hall, pillar,
                  out * (kShowroomRadiusMetres - 0.32f) + glm::vec3(std::cos(a), 0, -std::sin(a)) * (along * side) +
                      glm::vec3(0, 3.6f, 0),
                  {0.15f, 5.0f, 0.08f}, yaw);
    // A darker band of floor along the wall, where the light from the stand does not reach.
    showroomBox(world, hall, tiles, out * (kShowroomRadiusMetres - 2.5f) + glm::vec3(0, 0.005f, 0), {side, 0.01f, 4.6f},
                yaw);
  }
  for (int i = 0; i < kFloorLights; ++i) {
    const float a = glm::two_pi<float>() * static_cast<float>(i) / kFloorLights;
    showroomBox(world, hall, glow,
                glm::vec3(std::sin(a), 0.0f, std::cos(a)) * kFloorLightRingMetres + glm::vec3(0, 0.02f, 0),
                {0.16f, 0.03f, 0.16f}, glm::degrees(a));
  }
}

void buildStand(core::World& world, MainMenuManager& m) {
  core::GameObject& floor = world.createObject("GarageFloor");
  floor.transform().setPosition({0.0f, -0.5f, 0.0f});
  floor.addComponent<engine::physics::BoxCollider>(glm::vec3(60.0f, 1.0f, 60.0f),
                                                   engine::physics::ColliderDefinition{.wheelsStandOnIt = true});
  core::GameObject& ground = world.createObject("GarageGround", &floor);
  ground.transform().setLocalPosition({0.0f, 0.5f, 0.0f});
  ground.transform().setLocalScale({60.0f, 1.0f, 60.0f});
  ground.addComponent<render::MeshRenderer>(render::planeMesh(),
                                            render::makeMaterial("GarageGround", {0.22f, 0.24f, 0.28f, 1.0f}));
  core::GameObject& turntable = world.createObject("Turntable", &floor);
  turntable.transform().setLocalPosition({0.0f, 0.52f, 0.0f});
  turntable.transform().setLocalScale({kTurntableDiameterMetres, 0.04f, kTurntableDiameterMetres});
  turntable.addComponent<render::MeshRenderer>(render::cylinderMesh(),
                                               render::makeMaterial("Turntable", {0.55f, 0.57f, 0.62f, 1.0f}));
  buildShowroom(world, floor);

  // High overhead, so the orbiting camera never sees a side of the car in full shade.
  core::GameObject& sun = world.createObject("GarageSun");
  sun.addComponent<render::Light>();
  sun.transform().setEulerAngles({72.0f, -30.0f, 0.0f});

  core::GameObject& spot = world.createObject("SpawnObject");
  spot.transform().setPosition(kCarSpot);
  spot.transform().setEulerAngles({0.0f, kCarYawDegrees, 0.0f});
  m.SpawnObject = &spot;

  core::GameObject& centre = world.createObject("GarageCameraTarget");
  centre.transform().setPosition(kOrbitCentre);

  core::GameObject& cam = world.createObject("GarageCamera");
  cam.addComponent<render::Camera>();
  // The first view from the front quarter, a little above the car; the camera's start reads it.
  cam.transform().setEulerAngles({12.0f, 200.0f, 0.0f});
  auto& orbit = cam.addComponent<menu::RotateCamera>();
  orbit.target = &centre;
  orbit.distance = kOrbitDistanceMetres;
  orbit.rotationSpeed = kOrbitSpeed;
  orbit.EnableTouch = true;
  m.CameraScript = &orbit;
}

// The garage's car: parked, never driven, in the player's paint of its car number.
core::Template garageCar(core::Template car, int carNumber) {
  auto build = car.build;
  car.build = [build, carNumber](core::GameObject& root) {
    if (build) build(root);
    if (auto* controller = root.getComponent<engine::vehicle::CarController>()) {
      controller->setPlayerControlled(false);
      controller->setAcceptsInput(false);
    }
    // On the main menu's stand a drag across the car turns it (in the garage the drag orbits
    // the camera instead: the garage view takes it first).
    root.addComponent<extras::Roate3D>();
    // The template paints every instance its own way; the garage swaps that paint for the car
    // number's material, so a tint stays on the car when it is shown again and in every mode.
    level::paintAsPlayerCar(root, carNumber);
  };
  return car;
}

void loadCars(core::World& world, MainMenuManager& m) {
  const auto& assets = world.resources().root();
  // Each car file is read once: its template and its garage data come from the same read.
  const std::vector<level::LoadResult<level::CarData>> files = level::loadCarFiles(assets);
  std::vector<core::Template> templates = level::carTemplatesFrom(files);
  for (int n = 0; n < static_cast<int>(templates.size()); ++n) {
    const level::LoadResult<level::CarData>& file = files[static_cast<std::size_t>(n)];
    if (!file) core::logError("garage: car {} has no garage data: {}", n, file.error);
    const level::CarData data = file ? *file : level::CarData{};
    m.carNotForSale.push_back(file ? std::string() : std::string(MainMenuManager::kCarNotForSaleText));
    m.CarUnlockingPoints.push_back(data.CarUnlockingPoints);
    m.maxCountWatchAds.push_back(data.maxCountWatchAds);
    m.valueSpeed.push_back(data.valueSpeed);
    m.valueAcelerate.push_back(data.valueAcelerate);
    m.valueControl.push_back(data.valueControl);
    m.CarsMAterial.push_back(level::playerCarPaint(n, glm::vec4(data.look.bodyColor, 1.0f)));
    m.PlayerVehicles.push_back(garageCar(std::move(templates[static_cast<std::size_t>(n)]), n));
  }
  auto colours = level::loadCarColors(level::carColorsPath(assets));
  if (!colours) {
    core::logError("garage: no colour choices: {}", colours.error);
    return;
  }
  for (const level::CarColor& c : *colours) m.Colors.emplace_back(c.color, 1.0f);
}

// --- the panel

// A notice over the garage with one OK button that closes it.
core::GameObject& notice(core::World& world, const std::string& name, core::GameObject& parent,
                         const std::string& message, MainMenuManager& m) {
  core::GameObject& p = panel(world, name, parent, {620, 300});
  core::GameObject& card = *p.findChild("Card");
  text(world, "Message", card, message, 32, {{0.5f, 1.0f}, {0.5f, 1.0f}, {0, -60}, {580, 100}});
  core::Ref<core::GameObject> self(&p);
  button(
      world, "OK@" + name, card, "OK", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0, 40}, {200, 64}}, "DeactivatePanel",
      [&m, self] { m.DeactivatePanel(self.get()); }, kButtonColour, name);
  p.setActive(false);
  return p;
}

void buildCarList(core::World& world, core::GameObject& garage, MainMenuManager& m) {
  core::GameObject& list = group(world, "CarList", garage);
  const glm::vec2 size{112, 70};
  const float gap = 8.0f;
  for (int n = 0; n < static_cast<int>(m.PlayerVehicles.size()); ++n) {
    const int column = n % kListColumns, row = n / kListColumns;
    const glm::vec2 offset{(column - (kListColumns - 1) / 2.0f) * (size.x + gap),
                           20.0f + (1 - row) * (size.y + gap + 10)};
    ui::Button& b = button(
        world, "ChangeCar" + std::to_string(n), list, "", {{0.5f, 0.0f}, {0.5f, 0.0f}, offset, size}, "ChangeCar",
        [&m, n] { m.ChangeCar(n); }, {0.9f, 0.92f, 0.96f, 1.0f}, std::to_string(n));
    core::GameObject& face = b.gameObject();
    face.getComponent<ui::Image>()->sprite = core::Sprite{carPicture(n)};
    face.getComponent<ui::Image>()->preserveAspect = true;

    ui::Image& pop =
        image(world, "imgPopCurentCar" + std::to_string(n), face, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size},
              {kMarkColour.r, kMarkColour.g, kMarkColour.b, 0.3f});
    m.imgPopCurentCar.emplace_back(&pop.gameObject());
    ui::Image& arrow = image(world, "arrowCurentCar" + std::to_string(n), face,
                             {{0.5f, 1.0f}, {0.5f, 0.0f}, {0, 2}, {60, 6}}, kMarkColour);
    m.arrowCurentCar.emplace_back(&arrow.gameObject());
    ui::Image& lock = image(world, "imgLockCar" + std::to_string(n), face, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size},
                            {0.0f, 0.0f, 0.0f, 0.55f});
    text(world, "LockText", lock.gameObject(), "LOCKED", 16, {{0.5f, 0.0f}, {0.5f, 0.0f}, {0, 4}, {size.x, 20}});
    m.imgLockCar.emplace_back(&lock.gameObject());
  }
}

void buildStatBars(core::World& world, core::GameObject& garage, MainMenuManager& m) {
  core::GameObject& stats = group(world, "CarStats", garage);
  auto bar = [&](const std::string& label, const std::string& name, float top) -> MainMenuManager::ImageRef {
    text(world, label, stats, label, 22, {{0.0f, 1.0f}, {0.0f, 1.0f}, {30, top}, {260, 30}}, ui::TextAlignment::Left);
    image(world, name + "Back", stats, {{0.0f, 1.0f}, {0.0f, 1.0f}, {30, top - 34}, {260, 18}},
          {0.1f, 0.1f, 0.12f, 0.8f});
    ui::Image& fill = image(world, name, stats, {{0.0f, 1.0f}, {0.0f, 1.0f}, {30, top - 34}, {260, 18}}, kMarkColour);
    fill.fillMethod = ui::FillMethod::Horizontal;
    fill.setFillAmount(0.0f);
    return &fill;
  };
  m.imageFillSpeed = bar("SPEED", "imageFillSpeed", -180);
  m.imageFillAcelerate = bar("ACCELERATION", "imageFillAcelerate", -250);
  m.imageFillControl = bar("CONTROL", "imageFillControl", -320);
}

void buildShopColumn(core::World& world, core::GameObject& garage, MainMenuManager& m) {
  core::GameObject& shop = group(world, "CarShop", garage);
  core::Ref<core::GameObject> garageRef(&garage);
  m.PlayBTN = &button(world, "PlayBTN", shop, "PLAY", {{1.0f, 1.0f}, {1.0f, 1.0f}, {-30, -110}, {240, 76}}, "SelectCar",
                      [&m, garageRef] {
                        // The stunt levels are where a picked car goes first, in the stunt
                        // mode, as the STUNTS button picks it.
                        m.SelectCar();
                        m.MoveStuntMode();
                        m.DeactivatePanel(garageRef.get());
                      });

  core::GameObject& buy = button(world, "BuyBTN", shop, "", {{1.0f, 1.0f}, {1.0f, 1.0f}, {-30, -110}, {240, 76}},
                                 "BuyVehicle", [&m] { m.BuyVehicle(); }, {0.15f, 0.65f, 0.3f, 1.0f})
                              .gameObject();
  m.BuyBTN = &buy;
  text(world, "BuyCaption", buy, "BUY", 26, {{0.0f, 0.5f}, {0.0f, 0.5f}, {16, 0}, {70, 40}}, ui::TextAlignment::Left);
  image(world, "PriceCoin", buy, {{0.0f, 0.5f}, {0.0f, 0.5f}, {86, 0}, {34, 34}}, kWhite, "Icons/coin");
  m.vehiclePrice = &text(world, "vehiclePrice", buy, "0", 28, {{0.0f, 0.5f}, {0.0f, 0.5f}, {126, 0}, {110, 40}},
                         ui::TextAlignment::Left);

  // In the buy button's place for a car whose data cannot be read.
  m.carNotForSaleText = &text(world, "carNotForSaleText", shop, MainMenuManager::kCarNotForSaleText, 20,
                              {{1.0f, 1.0f}, {1.0f, 1.0f}, {-30, -110}, {300, 76}}, ui::TextAlignment::Right);
  m.carNotForSaleText->gameObject().setActive(false);

  core::GameObject& video =
      button(
          world, "btnWatchAdsUnlockCar", shop, "", {{1.0f, 1.0f}, {1.0f, 1.0f}, {-30, -200}, {240, 76}},
          "WatchAdsUnlockCar", [&m] { m.WatchAdsUnlockCar(); }, kVideoButtonColour)
          .gameObject();
  m.btnWatchAdsUnlockCar = &video;
  text(world, "VideoCaption", video, "UNLOCK BY VIDEO", 18, {{0.5f, 1.0f}, {0.5f, 1.0f}, {0, -6}, {230, 26}});
  m.txtCurrentCountWatchAds = &text(world, "txtCurrentCountWatchAds", video, "0", 28,
                                    {{0.5f, 0.0f}, {1.0f, 0.0f}, {-12, 6}, {80, 36}}, ui::TextAlignment::Right);
  text(world, "VideoSlash", video, "/", 28, {{0.5f, 0.0f}, {0.5f, 0.0f}, {0, 6}, {24, 36}});
  m.txtMaxCountWatchAds = &text(world, "txtMaxCountWatchAds", video, "0", 28,
                                {{0.5f, 0.0f}, {0.0f, 0.0f}, {12, 6}, {80, 36}}, ui::TextAlignment::Left);

  // The colour choices, shown for owned cars.
  core::GameObject& colours = group(world, "ColorSelectionPanel", garage);
  m.ColorSelectionPanel = &colours;
  const int count = static_cast<int>(m.Colors.size());
  for (int i = 0; i < count; ++i) {
    // Under the menu's top bar, between the BACK button and the shop column: twelve at 44 units
    // apart keep clear of both on the narrowest screen, 4:3's 1108 units.
    const glm::vec2 offset{(i - (count - 1) / 2.0f) * 44.0f, -110.0f};
    button(
        world, "ChangeColor" + std::to_string(i), colours, "", {{0.5f, 1.0f}, {0.5f, 1.0f}, offset, {40, 40}},
        "ChangeColor", [&m, i] { m.ChangeColor(i); }, m.Colors[static_cast<std::size_t>(i)], std::to_string(i));
  }
}

}  // namespace

void buildGarage(core::World& world, core::GameObject& canvas, MainMenuManager& m) {
  buildStand(world, m);
  loadCars(world, m);

  core::GameObject& garage = group(world, "MainMenuCar", canvas);
  m.MainMenuCar = &garage;
  // Behind every widget of the garage: a drag that starts on the open view turns the camera.
  core::GameObject& view = world.createObject("GarageView", &garage);
  view.addComponent<ui::RectTransform>(ui::RectLayout::stretch());
  view.addComponent<ui::Image>().color = {0.0f, 0.0f, 0.0f, 0.0f};
  view.addComponent<menu::RotateCameraView>().camera = m.CameraScript;

  core::Ref<core::GameObject> garageRef(&garage);
  button(
      world, "BackSceneMenu@MainMenuCar", garage, "BACK", {{0.0f, 1.0f}, {0.0f, 1.0f}, {20, -100}, {150, 56}},
      "BackSceneMenu",
      [&m, garageRef] {
        m.BackSceneMenu();
        m.ActivatePanel(m.MainMenuPanel.get());
        m.DeactivatePanel(garageRef.get());
      },
      kDimButtonColour);
  // Just inside the side columns, clear of the longest car seen from the side.
  button(world, "PreviousCar", garage, "<", {{0.0f, 0.5f}, {0.0f, 0.5f}, {310, 40}, {64, 110}}, "PreviousCar",
         [&m] { m.PreviousCar(); });
  button(world, "NextCar", garage, ">", {{1.0f, 0.5f}, {1.0f, 0.5f}, {-300, 40}, {64, 110}}, "NextCar",
         [&m] { m.NextCar(); });

  buildStatBars(world, garage, m);
  buildShopColumn(world, garage, m);
  buildCarList(world, garage, m);

  m.insufficeintCoinsPanel = &notice(world, "insufficeintCoinsPanel", garage, "NOT ENOUGH COINS", m);
  m.buySuccessCoinsPanel = &notice(world, "buySuccessCoinsPanel", garage, "NEW CAR UNLOCKED!", m);
  garage.setActive(false);
}

}  // namespace velmora::game::scenes
