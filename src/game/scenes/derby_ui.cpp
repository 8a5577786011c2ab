#include "game/scenes/derby_ui.h"

#include <string>
#include <vector>

#include "engine/platform/window/actions.h"
#include "engine/platform/window/input.h"
#include "engine/render/components.h"
#include "engine/ui/button_keys.h"
#include "engine/ui/rect_transform.h"
#include "game/derby/derby_car_parts.h"
#include "game/derby/derby_markers.h"
#include "game/level/hud/follow_target.h"
#include "game/level/hud/hit_feedback.h"
#include "game/level/hud/labels_give_way.h"
#include "game/level/hud/touch_pads_view.h"
#include "game/scenes/ui_builder.h"
#include "game/state/actions.h"
#include "game/state/palette.h"

namespace velmora::game::scenes {

namespace core = engine::core;
namespace ui = engine::ui;
namespace render = engine::render;
using derby::DerbyModeIGM;
using level::UIGamePlay;
using namespace ui_build;

namespace {

// The floating health panel over an opponent.
constexpr glm::vec2 kPanelSize{140.0f, 18.0f};

// A full bar's colour: the scene's own, or in the colour-blind palette its colour for full health
// (a red full bar would read as the palette's "low").
glm::vec4 startingBarColour(glm::vec4 usual) {
  return state::colourBlindPalette() ? derby::healthBandColour(1, 1) : usual;
}

// Marks at each quarter over a health bar: its length reads against them without its colour.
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
            image(world, "PanelBack", root, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kPanelSize + glm::vec2(6)},
                  {0, 0, 0, 0.7f});
            ui::Image& bar = image(world, "HealthBar", root, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kPanelSize},
                                   startingBarColour({0.9f, 0.15f, 0.1f, 1.0f}));
            bar.fillMethod = ui::FillMethod::Horizontal;
            label.HealthImage = &bar;
            healthScale(world, root, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kPanelSize});
            label.nameCar = &text(world, "nameCar", root, "", 18, {{0.5f, 1.0f}, {0.5f, 0.0f}, {0, 4}, {220, 24}});
          }};
}

// Markers for the cars and rockets out of view: five opponents at most and a few rockets.
constexpr int kMarkerCount = 8;

void buildDerbyHud(core::World& world, core::GameObject& layer, DerbyModeIGM& m, UIGamePlay& hud,
                   const std::vector<core::GameObject*>& fixedWidgets) {
  std::vector<core::GameObject*> fixed = fixedWidgets;  // the shared HUD's and the derby's own
  // Under every other HUD widget: the floating panels.
  m.positionCanvas = &group(world, "positionCanvas", layer);
  m.positionCanvas->addComponent<level::LabelsGiveWay>();
  m.StartRaceText = &text(world, "StartRaceText", layer, "", 72, {{0.5f, 0.6f}, {0.5f, 0.5f}, {0, 0}, {900, 110}});
  // The counts end left of the speaker (x 190), and the health bar sits under the drive hint.
  fixed.push_back(&text(world, "CarsLeftLabel", layer, "OPPONENTS", 22, {{0, 1}, {0, 1}, {20, -20}, {130, 30}},
                        ui::TextAlignment::Left)
                       .gameObject());
  m.CarsLeftText =
      &text(world, "CarsLeftText", layer, "0", 40, {{0, 1}, {0, 1}, {146, -14}, {40, 44}}, ui::TextAlignment::Left);
  fixed.push_back(&text(world, "ChancesLeftLabel", layer, "CHANCES", 22, {{0, 1}, {0, 1}, {20, -64}, {130, 30}},
                        ui::TextAlignment::Left)
                       .gameObject());
  m.ChancesLeftText =
      &text(world, "ChancesLeftText", layer, "2", 40, {{0, 1}, {0, 1}, {146, -58}, {40, 44}}, ui::TextAlignment::Left);
  fixed.push_back(&m.CarsLeftText->gameObject());
  fixed.push_back(&m.ChancesLeftText->gameObject());
  fixed.push_back(
      &image(world, "HealthBack", layer, {{0.5f, 1}, {0.5f, 1}, {0, -128}, {366, 30}}, {0, 0, 0, 0.6f}).gameObject());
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
  fixed.push_back(&rocket.gameObject());
  // The action table's rocket row fires it, from the keyboard and the pad alike.
  rocket.gameObject().addComponent<ui::ButtonKeys>(std::string(state::action::ROCKET));
  m.textNumberRocket =
      &text(world, "textNumberRocket", rocket.gameObject(), "1", 30, {{1, 1}, {0.5f, 0.5f}, {-6, -6}, {44, 44}});

  // The cars and rockets out of view, at the screen's edge: a disc each, with its health or "!".
  auto& markers = layer.addComponent<derby::DerbyMarkers>();
  markers.run = &m;
  if (auto* cam = m.chaseCamera.get()) markers.camera = cam->gameObject().getComponent<render::Camera>();
  for (core::GameObject* widget : fixed) markers.keepClear.emplace_back(widget);
  for (int i = 0; i < kMarkerCount; ++i) {
    ui::Image& disc = image(world, "DerbyMarker" + std::to_string(i), layer,
                            {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {56, 56}}, kWhite, "Icons/disc");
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
  std::string fire;
  if (level::TouchPadsView::drivesByTouch(world)) {
    fire = "the ROCKET button";
  } else if (const auto* input = world.service<engine::platform::Input>(); input && input->gamepadCount() > 0) {
    fire = "Y";
  } else {
    fire = state::keyWords(world.service<engine::platform::ActionMap>(), state::action::ROCKET);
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
  button(
      world, "WatchAdsGetRocket", card, "+2 ROCKETS FOR A VIDEO", {{0.5f, 0}, {0.5f, 0}, {-160, 50}, {300, 76}},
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
  button(
      world, "WatchAdsGetRocketPopup", popCard, "+2 ROCKETS FOR A VIDEO",
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, -10}, {360, 76}}, "WatchAdsGetRocketPopup", [&m] { m.WatchAdsGetRocketPopup(); },
      kVideoButtonColour);
  button(
      world, "DeactivatePanel@popRocket", popCard, "CLOSE", {{0.5f, 0}, {0.5f, 0}, {0, 36}, {220, 56}},
      "DeactivatePanel", [&m, popRef] { m.DeactivatePanel(popRef.get()); }, {0.3f, 0.3f, 0.35f, 1}, "popRocket");
  pop.setActive(false);
  focusScope(&pop, "DeactivatePanel@popRocket");
}

}  // namespace

void buildDerbyUi(core::World& world, const LevelRunUi& ui, DerbyModeIGM& m, UIGamePlay& hud) {
  m.position = healthPanelTemplate();
  buildDerbyHud(world, *ui.modeHud, m, hud, ui.fixedWidgets);
  buildDerbyPopups(world, *ui.modePopups, m);
}

}  // namespace velmora::game::scenes
