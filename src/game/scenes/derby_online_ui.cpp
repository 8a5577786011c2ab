/*
 * Builds the screen parts of the online derby and its closing box, and hands them to the
 * DerbyModeOnlineManager through its fields. Everything is created once while the scene is built;
 * parts that wait for an event start inactive, and the manager's pointers are how they are reached
 * later. buildOnlineDerbyUi adds to a HUD, popups and a result panel made earlier, so it has to
 * run after the shared derby UI: labels, markers or a result panel it does not find are skipped
 * without a message. buildClosingBox needs no UI and works from the level's starts and waypoints
 * alone.
 */
#include "game/scenes/derby_online_ui.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/render/components.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"
#include "engine/ui/grid_layout.h"
#include "game/derby/box_warning.h"
#include "game/derby/derby_markers.h"
#include "game/derby/online_derby_run.h"
#include "game/derby/profile_car.h"
#include "game/level/hud/labels_give_way.h"
#include "game/scenes/scene_sounds.h"
#include "game/scenes/ui_builder.h"

namespace velmora::game::scenes {

namespace core = engine::core;
namespace ui = engine::ui;
namespace render = engine::render;
using namespace ui_build;

namespace {

// Used for the row, its backing and the grid cell alike, so they stay in step. With the grid's 4
// unit gap a row takes 38 units of height.
constexpr glm::vec2 kRowSize{260.0f, 34.0f};
// The result card: its left edge clears the rows (20 + 260 units from the left) at 4:3.
constexpr float kResultCardShiftUnits = 140.0f;
// On a 1110 unit wide screen the centre is at 555, so the shifted card is centred at 695 and
// reaches from 300 to 1090: right of the rows, which end at 280, and still on the screen.
constexpr float kResultCardWidthUnits = 790.0f;
constexpr glm::vec4 kRowColour{0.05f, 0.07f, 0.12f, 0.75f};
constexpr glm::vec4 kYouColour{0.95f, 0.72f, 0.12f, 0.9f};
constexpr glm::vec4 kDestroyedColour{0.9f, 0.12f, 0.1f, 1.0f};
// Added on each side, so the box is 20 m longer and wider than the span of its points.
constexpr float kBoxMarginMetres = 10.0f;
constexpr float kBoxHeightMetres = 8.0f;

// Returns a recipe, not an object: the lambda runs for each row made from it and fills that row's
// own ProfileCar pointers, so rows share nothing but the constants.
core::Template profileRowTemplate() {
  return {
      "ProfileCar", [](core::GameObject& root) {
        core::World& world = root.world();
        core::World::BuildScope scope(world);
        root.addComponent<ui::RectTransform>(ui::RectLayout{.sizeDelta = kRowSize});
        auto& row = root.addComponent<derby::ProfileCar>();
        row.imageBack = &image(world, "RowBack", root, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kRowSize}, kRowColour);
        // The flag takes 6 to 46 units from the left edge and the name starts at 54. A flag of
        // other proportions keeps its shape inside the 40 by 26 space.
        row.imageFlag = &image(world, "imageFlag", root, {{0, 0.5f}, {0, 0.5f}, {6, 0}, {40, 26}}, kWhite);
        row.imageFlag->preserveAspect = true;
        row.textName =
            &text(world, "textName", root, "", 20, {{0, 0.5f}, {0, 0.5f}, {54, 0}, {170, 30}}, ui::TextAlignment::Left);
        // The line and the X hang under one parent, so a single setActive on imageDestroy shows or
        // hides both. It starts hidden, as a new row stands for a car still in play.
        core::GameObject& mark = world.createObject("imageDestroy", &root);
        mark.addComponent<ui::RectTransform>(ui::RectLayout{.sizeDelta = kRowSize});
        image(world, "DestroyLine", mark, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kRowSize.x - 10, 3}}, kDestroyedColour);
        text(world, "DestroyX", mark, "X", 24, {{1, 0.5f}, {1, 0.5f}, {-8, 0}, {30, 30}}).color = kDestroyedColour;
        row.imageDestroy = &mark;
        mark.setActive(false);
        row.youColour = kYouColour;
      }};
}

}  // namespace

// Fills the manager's UI fields in passing as it creates each object. layers.modeHud and
// layers.modePopups are dereferenced at once and must be set; the optional parts are checked
// before use.
void buildOnlineDerbyUi(core::World& world, const LevelRunUi& layers, derby::DerbyModeOnlineManager& m) {
  core::GameObject& hud = *layers.modeHud;
  // Down the left side, under the counters and clear of the view button and the rocket.
  core::GameObject& board = world.createObject("Leaderboard", &hud);
  board.addComponent<ui::RectTransform>(ui::RectLayout::stretch());
  m.leaderboard = &board;
  core::GameObject& leaderboardTitle = text(world, "LeaderboardTitle", board, "PLAYERS", 22,
                                            {{0, 1}, {0, 1}, {20, -104}, {260, 30}}, ui::TextAlignment::Left)
                                           .gameObject();
  core::GameObject& list = world.createObject("profileCarParentGamePlay", &board);
  // Pinned by its top left corner, so rows fill downwards from just under the title. The height is
  // six rows of 34 units with 4 units each for the gap, 228 in all.
  list.addComponent<ui::RectTransform>(ui::RectLayout{.anchorMin = {0, 1},
                                                      .anchorMax = {0, 1},
                                                      .pivot = {0, 1},
                                                      .anchoredPosition = {20, -136},
                                                      .sizeDelta = {kRowSize.x, 6 * 38.0f}});
  auto& grid = list.addComponent<ui::GridLayout>();
  grid.cellSize = kRowSize;
  grid.spacing = {0, 4};
  grid.columns = 1;
  m.profileCarParentGamePlay = &list;
  // Only the recipe is stored here; the list starts with no rows.
  m.profileCarFrefab = profileRowTemplate();

  // The player's car on a card under the left end of its health bar (kept clear of the
  // leaderboard on a 4:3 screen too): a HUD badge, not a car in the sky.
  ui::Image& badge = image(world, "CarPlayerCard", hud, {{0.5f, 1}, {0.5f, 1}, {-133, -178}, {100, 54}}, kRowColour);
  // Centred on the badge and smaller than it, which leaves a border of 4 units at the sides and 3
  // above and below.
  m.imageCarPlayer =
      &image(world, "imageCarPlayer", badge.gameObject(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {92, 48}}, kWhite);

  // The opponents' labels give way to the leaderboard and the badge (and, as offline, to each other).
  if (auto* labels = m.positionCanvas ? m.positionCanvas->getComponent<level::LabelsGiveWay>() : nullptr) {
    // The title and the list are registered one by one instead of their parent board, because the
    // board stretches over the whole HUD and would leave the labels no free place.
    labels->keepClear.emplace_back(&leaderboardTitle);
    labels->keepClear.emplace_back(&list);
    labels->keepClear.emplace_back(&badge.gameObject());
  }
  // So do the markers of the cars out of view.
  if (auto* markers = hud.getComponent<derby::DerbyMarkers>()) {
    markers->keepClear.emplace_back(&leaderboardTitle);
    markers->keepClear.emplace_back(&list);
    markers->keepClear.emplace_back(&badge.gameObject());
  }

  // The tint and the text share this parent, so the whole warning is switched through
  // effectWarning. The tint is created first and the text after it.
  core::GameObject& warning = world.createObject("effectWarning", &hud);
  warning.addComponent<ui::RectTransform>(ui::RectLayout::stretch());
  image(world, "WarningTint", warning, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1280, 720}}, {0.8f, 0.05f, 0.05f, 0.18f});
  text(world, "WarningText", warning, "OUTSIDE THE ARENA! GET BACK IN!", 36,
       {{0.5f, 0.3f}, {0.5f, 0.5f}, {0, 0}, {900, 60}})
      .color = {1.0f, 0.3f, 0.2f, 1.0f};
  warning.setActive(false);
  m.effectWarning = &warning;

  // Over every popup: the other players are still joining.
  core::GameObject& joining = panel(world, "loading1", *layers.modePopups, {780, 420});
  // Relies on panel() naming its inner card "Card"; the lookup result is used without a check, so
  // a renamed card would break this line.
  core::GameObject& card = *joining.findChild("Card");
  text(world, "JoiningTitle", card, "FINDING PLAYERS...", 40, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 30}, {560, 60}});
  text(world, "JoiningHint", card, "The match starts when the arena is full.", 22,
       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, -36}, {560, 36}});
  m.loading1 = &joining;

  // The result panel comes from the shared UI and is only adapted here. Its parts are found by
  // name, and a missing card or title skips just the steps that need it.
  if (core::GameObject* done = m.MissionCompletePanel.get()) {
    core::GameObject* doneCard = done->findChild("Card");
    if (core::GameObject* title = doneCard ? doneCard->findChild("CompleteTitle") : nullptr) {
      if (auto* t = title->getComponent<ui::Text>()) t->text = "MATCH OVER";
    }
    // The final leaderboard stays readable beside the result: the card stands right of it, on
    // every screen from 4:3 (about 1110 units wide) to 21:9.
    if (auto* rect = doneCard ? doneCard->getComponent<ui::RectTransform>() : nullptr) {
      rect->anchoredPosition.x = kResultCardShiftUnits;
      rect->sizeDelta.x = kResultCardWidthUnits;
    }
    if (doneCard) {
      text(world, "RankLabel", *doneCard, "YOUR RANK", 24, {{0.5f, 1}, {0.5f, 1}, {0, -228}, {300, 34}});
      // Starts empty, since the rank is not known until the match ends. The number sits right
      // below its label, and both hang from the card's top edge.
      m.textRankPlayerComplete =
          &text(world, "textRankPlayerComplete", *doneCard, "", 84, {{0.5f, 1}, {0.5f, 1}, {0, -260}, {300, 96}});
      m.textRankPlayerComplete->color = kYouColour;
    }
  }

  // Stands on its own in the world, not under effectWarning, so hiding the warning does not switch
  // off the object that carries the sound.
  core::GameObject& sound = world.createObject("WarningSound");
  auto& source = sound.addComponent<engine::audio::AudioSource>();
  source.clip = soundClip(world, "warning");
  // Without this the warning could sound as soon as the scene starts.
  source.playOnAwake = false;
  m.WarningSound = &source;
}

// Fits an upright box around every start and waypoint as seen from above, then leaves it inactive
// in m.boxWarning. Points from x = -40 to x = 60 give edges at -50 and 70, so a centre of 10 and a
// size of 120 m.
void buildClosingBox(core::World& world, const level::DerbyLevelData& level, derby::DerbyModeOnlineManager& m) {
  // The limits start inside out, so the first point replaces both. The second component of these
  // vectors holds the world's z, not its y.
  glm::vec2 lo{1e9f}, hi{-1e9f};
  auto take = [&](glm::vec3 p) {
    lo = glm::min(lo, glm::vec2(p.x, p.z));
    hi = glm::max(hi, glm::vec2(p.x, p.z));
  };
  for (const auto& pose : level.spawnPoint) take(pose.position);
  for (const auto& path : level.waypoints)
    for (glm::vec3 p : path) take(p);
  // Still inside out means that the level gave no points at all: no box is made and m.boxWarning
  // stays as it was. A single point passes and gives a box of 20 by 20 m.
  if (lo.x > hi.x) return;
  lo -= glm::vec2(kBoxMarginMetres);
  hi += glm::vec2(kBoxMarginMetres);
  const glm::vec2 centre = (lo + hi) * 0.5f;
  const glm::vec2 size = hi - lo;

  core::GameObject& box = world.createObject("boxWarning");
  box.setTag(derby::kSafeZoneTag);
  // Raised by half its height, so the box stands on y = 0 and reaches up to 8 m.
  box.transform().setPosition({centre.x, kBoxHeightMetres * 0.5f, centre.y});
  box.transform().setLocalScale({size.x, kBoxHeightMetres, size.y});
  // The collider has unit size and takes its metres from the transform's scale, so trigger and
  // walls keep matching when the box is rescaled. As a trigger it reports cars without blocking
  // them.
  box.addComponent<engine::physics::BoxCollider>(glm::vec3(1.0f),
                                                 engine::physics::ColliderDefinition{.isTrigger = true});
  // Red and clear stripes on the four walls; the box's own renderer carries the shared material.
  static const render::SharedMaterial stripes = [] {
    // Built on the first call and kept in the static, so later scene loads reuse the same material
    // and texture.
    render::SharedMaterial mat =
        render::makeMaterial("BoxWarning", {1.0f, 0.25f, 0.15f, 0.55f}, render::ShaderKind::Unlit);
    mat->transparent = true;
    mat->mainTexture = render::checkerTexture(0xff3020ffu, 0xff302020u, 64, 4);
    mat->setTextureScale({8.0f, 1.0f});
    return mat;
  }();
  const struct {
    glm::vec3 at, scale;
  } walls[] = {{{0.5f, 0, 0}, {0.002f, 1, 1}},
               {{-0.5f, 0, 0}, {0.002f, 1, 1}},
               {{0, 0, 0.5f}, {1, 1, 0.002f}},
               {{0, 0, -0.5f}, {1, 1, 0.002f}}};
  // Positions and scales are fractions of the box: 0.5 lies exactly on a face, and 0.002 of a 120
  // m box makes a wall 0.24 m thick.
  for (const auto& w : walls) {
    core::GameObject& wall = world.createObject("BoxWall", &box);
    wall.transform().setLocalPosition(w.at);
    wall.transform().setLocalScale(w.scale);
    wall.addComponent<render::MeshRenderer>(render::boxMesh(), stripes);
  }
  // Disabled, because drawing it would add a full striped box, with top and bottom, over the four
  // walls.
  box.addComponent<render::MeshRenderer>(render::boxMesh(), stripes).setEnabled(false);
  box.addComponent<derby::BoxWarning>();
  // Switched off only after its children and components are in place, so the box is complete when
  // it is first shown.
  box.setActive(false);
  m.boxWarning = &box;
}

}  // namespace velmora::game::scenes
