/*
 * Builds four promotion panels under one PopMoreGame object and hands them to its component. Each
 * pass of the loop fills a panel's card, then stores the panel and its store button's image in the
 * component's fields. Those fields must be set before the component starts, since it wires the
 * store buttons then. The close buttons call back into the same component.
 */
#include "game/scenes/more_games_ui.h"

#include <array>

#include "engine/ui/button.h"
#include "game/extras/more_game.h"

namespace velmora::game::scenes {

namespace core = engine::core;
namespace ui = engine::ui;
using extras::PopMoreGame;
using namespace ui_build;

namespace {

constexpr glm::vec4 kCloseColour{0.30f, 0.30f, 0.35f, 1.0f};

// What each panel says; panels 2 to 4 all lead to the second promoted game.
constexpr std::array<const char*, 4> kPanelTexts = {
    "DRIFT THROUGH NEON CITY NIGHTS", "PARK IT PERFECT: 200 TIGHT SPOTS", "PARKING CHALLENGES, NEW EVERY WEEK",
    "FROM CITY LOTS TO CLIFF EDGES"};

}  // namespace

ui::Image& buildPromotionButton(core::World& world, const std::string& name, core::GameObject& parent,
                                const std::string& caption, const Place& place) {
  ui::Image& face = image(world, name, parent, place, kVideoButtonColour);
  // A promotion opens a page outside the game: a key press never lands on it by default.
  face.gameObject().addComponent<ui::Button>().neverFirst = true;
  // The font size follows the face's height, cut to a whole number: a height of 64 gives 26.
  text(world, "Caption", face.gameObject(), caption, static_cast<int>(place.size.y * 0.42f),
       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, place.size});
  return face;
}

core::GameObject& buildPopMoreGame(core::World& world, core::GameObject& canvas) {
  core::GameObject& root = group(world, "PopMoreGame", canvas);
  PopMoreGame& pop = root.addComponent<PopMoreGame>();
  // The close handlers run long after this function returns, so they hold a Ref and test it on
  // each click.
  core::Ref<PopMoreGame> popRef(&pop);
  // Both arrays hold addresses of the component's own fields, so the loop's assignments land
  // there; index 0 serves moreGame1 and btn_mg1.
  std::array<core::Ref<core::GameObject>*, 4> panels = {&pop.moreGame1, &pop.moreGame2, &pop.moreGame3, &pop.moreGame4};
  std::array<core::Ref<ui::Image>*, 4> buttons = {&pop.btn_mg1, &pop.btn_mg2, &pop.btn_mg3, &pop.btn_mg4};
  for (std::size_t i = 0; i < panels.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    core::GameObject& panelObj = panel(world, "moreGame" + n, root, {720, 420});
    core::GameObject& card = *panelObj.findChild("Card");
    text(world, "Title", card, "MORE GAMES", 40, {{0.5f, 1.0f}, {0.5f, 1.0f}, {0, -40}, {660, 56}});
    text(world, "Pitch", card, kPanelTexts[i], 28, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 30}, {660, 80}});
    *buttons[i] =
        &buildPromotionButton(world, "btn_mg" + n, card, "GET IT", {{0.5f, 0.0f}, {0.5f, 0.0f}, {-130, 40}, {220, 64}});
    // Offsets of -130 and 130 put the two 220-wide buttons 260 apart, leaving a gap of 40.
    button(
        world, "btnCloseMoreGame" + n, card, "CLOSE", {{0.5f, 0.0f}, {0.5f, 0.0f}, {130, 40}, {220, 64}},
        "NextSceneMainMenu",
        [popRef] {
          if (auto* p = popRef.get()) p->NextSceneMainMenu();
        },
        kCloseColour);
    *panels[i] = &panelObj;
  }
  return root;
}

}  // namespace velmora::game::scenes
