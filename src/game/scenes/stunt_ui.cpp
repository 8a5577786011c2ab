#include "game/scenes/stunt_ui.h"

#include <string>

#include "engine/core/world.h"
#include "engine/platform/window/actions.h"
#include "engine/ui/rect_transform.h"
#include "game/level/hud/touch_pads_view.h"
#include "game/level/player/starting_message.h"
#include "game/scenes/tutorial_ui.h"
#include "game/scenes/ui_builder.h"
#include "game/state/actions.h"
#include "game/state/keys.h"
#include "game/state/prefs.h"

namespace velmora::game::scenes {

namespace core = engine::core;
namespace ui = engine::ui;
using level::IngameManager;
using namespace ui_build;

namespace {

// --- the stunt's own widgets: the skip button, the tutorial hint, the unlock and old-car
// dialogues, the garage advert and the hint at the start

void buildStuntHud(core::World& world, core::GameObject& layer, IngameManager& m) {
  // Over the speed's plate at the bottom (6-50 units up), clear of it.
  m.SkipButton =
      &button(world, "SkipButton", layer, "SKIP", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0, 60}, {260, 76}}, "SkipBtn", [&m] {
         m.SkipBtn();
       }).gameObject();
  m.SkipButton->setActive(false);

  m.tutoObjects = buildTutorial(world, layer);
}

// The start hint's tips: how to land, where a fall takes the car, how to pause, in the words
// of the device's controls (the keys as the player has them bound). The hint's text box grows
// for them.
void showStuntTips(ui::Text* hint, bool touch) {
  if (!hint) return;
  const auto* keys = hint->world().service<engine::platform::ActionMap>();
  hint->text = touch ? "LET GO OF GO BEFORE A RAMP'S LIP TO LAND ON ALL FOUR WHEELS.\n"
                       "A FALL TAKES YOU BACK TO THE LAST COIN YOU PICKED UP.\n"
                       "THE PAUSE BUTTON AT THE TOP STOPS THE CLOCK."
                     : "EASE OFF " + state::keyWords(keys, state::action::THROTTLE) +
                           " BEFORE A RAMP'S LIP TO LAND ON ALL FOUR WHEELS.\n"
                           "A FALL TAKES YOU BACK TO THE LAST COIN YOU PICKED UP.\n" +
                           state::keyWords(keys, state::action::PAUSE) + " OR ESCAPE PAUSES AND STOPS THE CLOCK.";
  hint->fontSize = 21;
  if (auto* rect = hint->gameObject().getComponent<ui::RectTransform>()) rect->sizeDelta = {600, 150};
}

void buildStuntPopups(core::World& world, core::GameObject& layer, IngameManager& m) {
  auto dialog = [&](const std::string& name, const char* textName, core::Ref<core::GameObject>& field,
                    core::Ref<ui::Text>& textField) {
    core::GameObject& d = panel(world, name, layer, {760, 340});
    field = &d;
    core::GameObject& card = *d.findChild("Card");
    textField = &text(world, textName, card, "", 30, {{0.5f, 1.0f}, {0.5f, 1.0f}, {0, -40}, {700, 120}});
    core::Ref<core::GameObject> self(&d);
    button(
        world, "DeactivatePanel@" + name, card, "OK", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0, 40}, {200, 64}},
        "DeactivatePanel", [&m, self] { m.DeactivatePanel(self.get()); }, kButtonColour, name);
    d.setActive(false);
    focusScope(&d, "DeactivatePanel@" + name);
  };
  dialog("modeDialogue", "textUnlockMode", m.modeDialogue, m.textUnlockMode);
  dialog("oldCarShowDialogue", "oldcarText", m.oldCarShowDialogue, m.oldcarText);

  core::GameObject& own = panel(world, "ownAd", layer, {600, 320});
  m.ownAd = &own;
  core::GameObject& ownCard = *own.findChild("Card");
  text(world, "OwnAdText", ownCard, "MORE STUNTS IN THE GARAGE: NEW CARS EVERY WEEK", 26,
       {{0.5f, 1.0f}, {0.5f, 1.0f}, {0, -40}, {560, 90}});
  button(world, "ownadClick", ownCard, "SEE CARS", {{0.5f, 0.0f}, {0.5f, 0.0f}, {-110, 40}, {200, 60}}, "ownadClick",
         [&m] { m.ownadClick(); });
  button(world, "ownadCloseClick", ownCard, "CLOSE", {{0.5f, 0.0f}, {0.5f, 0.0f}, {110, 40}, {200, 60}},
         "ownadCloseClick", [&m] { m.ownadCloseClick(); }, {0.3f, 0.3f, 0.35f, 1});
  own.setActive(false);
  focusScope(&own, "ownadCloseClick");

  // The hint shown at the start of a level, over the intro view; MORE TIPS turns it into a few
  // tips for the device in use.
  core::GameObject& hint = panel(world, "StartingMessage", layer, {640, 300});
  core::GameObject& hintCard = *hint.findChild("Card");
  // The first levels run without a clock, so their hint does not warn of the time running out.
  const bool timed = state::Prefs::GetInt(state::keys::CURRENT_LEVEL, 1) >= IngameManager::kFirstTimedLevel;
  ui::Text& hintText =
      text(world, "HintText", hintCard,
           timed ? "REACH THE FINISH BEFORE THE TIME RUNS OUT!" : "REACH THE FINISH: THERE IS NO TIME LIMIT!", 28,
           {{0.5f, 1.0f}, {0.5f, 1.0f}, {0, -40}, {600, 90}});
  auto& message = hint.addComponent<level::StartingMessage>();
  core::Ref<core::GameObject> hintRef(&hint);
  core::Ref<level::StartingMessage> messageRef(&message);
  core::Ref<ui::Text> hintTextRef(&hintText);
  message.btnGotit =
      &button(
           world, "btnGotit", hintCard, "GOT IT", {{0.5f, 0.0f}, {0.5f, 0.0f}, {-120, 40}, {200, 60}},
           "DeactivatePanel", [&m, hintRef] { m.DeactivatePanel(hintRef.get()); }, kButtonColour, "StartingMessage")
           .gameObject();
  message.btnAds =
      &button(world, "btnAds", hintCard, "MORE TIPS", {{0.5f, 0.0f}, {0.5f, 0.0f}, {120, 40}, {200, 60}}, "HintBtnAds",
              [messageRef, hintTextRef] {
                auto* s = messageRef.get();
                if (!s) return;
                s->HintBtnAds();
                showStuntTips(hintTextRef.get(), level::TouchPadsView::drivesByTouch(s->world()));
              })
           .gameObject();
  focusScope(&hint, "btnGotit");
}

}  // namespace

void buildStuntUi(core::World& world, const LevelRunUi& ui, IngameManager& m) {
  buildStuntHud(world, *ui.modeHud, m);
  buildStuntPopups(world, *ui.modePopups, m);
}

}  // namespace velmora::game::scenes
