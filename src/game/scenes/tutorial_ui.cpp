#include "game/scenes/tutorial_ui.h"

#include <string>

#include "engine/platform/window/actions.h"
#include "engine/ui/focus_navigation.h"
#include "game/extras/tamsel_ui_anchor.h"
#include "game/level/hud/touch_pads_view.h"
#include "game/menu/hint_text_hello.h"
#include "game/menu/tutorial_handler.h"
#include "game/scenes/ui_builder.h"
#include "game/state/actions.h"
#include "game/state/keys.h"
#include "game/state/prefs.h"

namespace velmora::game::scenes {

namespace core = engine::core;
namespace ui = engine::ui;
using menu::TutorialHandler;
using namespace ui_build;

namespace {

enum class Scheme { Buttons, Wheel, Tilt };

Scheme savedScheme() {
  switch (state::Prefs::GetInt(state::keys::CONTROLS, 0)) {
    case 1:
      return Scheme::Wheel;
    case 2:
      return Scheme::Tilt;
    default:
      return Scheme::Buttons;
  }
}

// What each step says: on a touch screen the on-screen controls of the saved scheme; on the
// desktop, where those controls are not drawn, the keys as the player has them bound.
std::vector<std::string> captions(Scheme scheme, bool touch, const engine::platform::ActionMap* keys) {
  const std::string reset = "STUCK OR UPSIDE DOWN? RESET TAKES YOU BACK TO YOUR LAST COIN (IT COSTS A LIFE)";
  if (!touch) {
    namespace action = state::action;
    const std::string steer = state::keysAsShipped(keys, {action::STEER_LEFT, action::STEER_RIGHT})
                                  ? "KEYS: LEFT AND RIGHT OR A AND D TO STEER"
                                  : "KEYS: " + state::keyWords(keys, action::STEER_LEFT) + " LEFT, " +
                                        state::keyWords(keys, action::STEER_RIGHT) + " RIGHT";
    return {"KEYS: " + state::keyWords(keys, action::THROTTLE) + " TO DRIVE, " + state::keyWords(keys, action::BRAKE) +
                " TO BRAKE",
            steer + "\n" + state::keyWords(keys, action::HANDBRAKE) + " IS THE HANDBRAKE", reset};
  }
  std::string steer = scheme == Scheme::Wheel  ? "TURN THE WHEEL WITH YOUR THUMB TO STEER"
                      : scheme == Scheme::Tilt ? "TILT THE PHONE LEFT OR RIGHT TO STEER"
                                               : "HOLD < OR > TO STEER";
  return {"HOLD GO TO DRIVE AND BRAKE TO SLOW DOWN", steer, reset};
}

// The picture points down at 0 degrees and positive turns run counter-clockwise, so -90 points
// left, 90 right and 180 up.
core::GameObject& arrow(core::World& world, const std::string& name, core::GameObject& parent, const Place& place,
                        float turnDegrees) {
  core::GameObject& a = image(world, name, parent, place, kWhite, "Icons/arrow_down").gameObject();
  a.transform().setLocalEulerAngles({0, 0, turnDegrees});
  return a;
}

// Where each step points, matching the HUD's controls: the pedals at the bottom right, the
// steering at the bottom left (or the phone's sides for tilt), the reset button at the top left.
// The desktop draws no pedals or steering, so its key steps point at nothing on the screen.
std::vector<core::GameObject*> pointers(core::World& world, core::GameObject& overlay, Scheme scheme, bool touch) {
  core::GameObject& pedals = group(world, touch ? "TutoPedals" : "TutoDriveKeys", overlay);
  core::GameObject& steering = group(world, touch ? "TutoSteering" : "TutoSteerKeys", overlay);
  if (!touch) {
    // nothing drawn to point at: the caption names the keys
  } else if (scheme == Scheme::Tilt) {
    arrow(world, "TutoArrowTiltLeft", steering, {{0, 0.5f}, {0.5f, 0.5f}, {80, 0}, {90, 90}}, -90);
    arrow(world, "TutoArrowTiltRight", steering, {{1, 0.5f}, {0.5f, 0.5f}, {-80, 0}, {90, 90}}, 90);
  } else if (scheme == Scheme::Wheel) {
    arrow(world, "TutoArrowWheel", steering, {{0, 0}, {0.5f, 0}, {170, 300}, {72, 72}}, 0);
  } else {
    arrow(world, "TutoArrowLeft", steering, {{0, 0}, {0.5f, 0}, {105, 190}, {72, 72}}, 0);
    arrow(world, "TutoArrowRight", steering, {{0, 0}, {0.5f, 0}, {275, 190}, {72, 72}}, 0);
  }
  if (touch) {
    arrow(world, "TutoArrowGo", pedals, {{1, 0}, {0.5f, 0}, {-105, 220}, {72, 72}}, 0);
    arrow(world, "TutoArrowBrake", pedals, {{1, 0}, {0.5f, 0}, {-275, 190}, {72, 72}}, 0);
  }
  core::GameObject& reset = group(world, "TutoReset", overlay);
  arrow(world, "TutoArrowReset", reset, {{0, 1}, {0.5f, 1}, {95, -166}, {72, 72}}, 180);
  return {&pedals, &steering, &reset};
}

}  // namespace

std::vector<core::Ref<core::GameObject>> buildTutorial(core::World& world, core::GameObject& canvasObj) {
  const bool touch = level::TouchPadsView::drivesByTouch(world);
  const Scheme scheme = savedScheme();

  core::GameObject& overlay = group(world, "Tutorial", canvasObj);
  auto& tutorial = overlay.addComponent<TutorialHandler>();
  tutorial.textToShow = captions(scheme, touch, world.service<engine::platform::ActionMap>());

  // The caption: a dimmed screen that holds the touches meant for the paused HUD, a card across
  // the top and the next button.
  core::GameObject& panel = group(world, "TutorialCaption", overlay);
  panel.addComponent<ui::Image>().color = {0.0f, 0.0f, 0.0f, 0.35f};
  ui::Image& card = image(world, "TutorialCard", panel, {{0.5f, 1}, {0.5f, 1}, {0, -175}, {920, 150}}, kPanelColour);
  tutorial.textField =
      &text(world, "TutorialText", card.gameObject(), "", 28, {{0.5f, 0.5f}, {0.5f, 0.5f}, {-85, 0}, {720, 136}});
  core::Ref<TutorialHandler> ref(&tutorial);
  button(world, "TutorialNext", card.gameObject(), "NEXT", {{1, 0.5f}, {1, 0.5f}, {-20, 0}, {150, 70}}, "next", [ref] {
    if (auto* t = ref.get()) t->next();
  });
  // The card stretches with the screen's width, its text and button with it.
  extras::TamselUiAnchor::setanchors(card.gameObject());
  panel.addComponent<ui::FocusScope>();
  panel.setActive(false);
  tutorial.captionPanel = &panel;

  for (core::GameObject* p : pointers(world, overlay, scheme, touch)) {
    p->setActive(false);
    tutorial.objectsToShow.emplace_back(p);
  }
  overlay.setActive(false);

  // The greeting stands between the RESET and VIEW buttons, a gap that narrows on a 4:3 screen.
  core::GameObject& hello = text(world, "HintTextHello", canvasObj, "WELCOME, DRIVER! HERE ARE THE CONTROLS", 26,
                                 {{0.5f, 1}, {0.5f, 1}, {0, -112}, {600, 50}})
                                .gameObject();
  hello.addComponent<menu::HintTextHello>();
  hello.setActive(false);
  return {&overlay, &hello};
}

}  // namespace velmora::game::scenes
