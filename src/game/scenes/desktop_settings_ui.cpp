/*
 * Adds a DISPLAY and a KEYS button to the settings card and fills the two popups they open, with a
 * row for each setting or action. A row's button calls a method of the panel component on its
 * popup, and that component holds the value text shown on the button. The popups take each other's
 * place through swap, so CLOSE leads back to the settings. The caller makes all three objects,
 * each with a child named "Card", which is used here without a check.
 */
#include "game/scenes/desktop_settings_ui.h"

#include <functional>
#include <string>

#include "game/menu/desktop_settings.h"
#include "game/scenes/ui_builder.h"
#include "game/state/actions.h"
#include "game/ui/animation_popup.h"

namespace velmora::game::scenes {

using namespace ui_build;

namespace {

constexpr float kRowHeight = 52.0f;
constexpr float kRowsTop = -100.0f;  // below the title

// One popup in place of another, as a tap on a panel's button swaps them.
std::function<void()> swap(core::GameObject& from, core::GameObject& to) {
  // The Refs are checked at the press, each on its own, so one object being gone does not stop the
  // other from being switched. Reset comes after setActive(true), on a popup that is already
  // showing.
  core::Ref<core::GameObject> hide(&from), show(&to);
  return [hide, show] {
    if (auto* h = hide.get()) h->setActive(false);
    if (auto* s = show.get()) {
      s->setActive(true);
      if (auto* anim = s->getComponent<level::AnimationPopup>()) anim->Reset();
    }
  };
}

// A row: the caption on the left, the button showing its value on the right; returns the value
// (named NAME + "Value", so scripts can read it).
ui::Text& row(core::World& world, core::GameObject& card, int index, const std::string& name,
              const std::string& caption, const std::string& operation, std::function<void()> onClick,
              float cardWidth) {
  // Rows hang down from the card's top edge: row 0 starts at -100, row 3 at -100 - 3 * 52 = -256.
  // A row is 44 high, which leaves 8 between two.
  const float y = kRowsTop - kRowHeight * static_cast<float>(index);
  const float half = cardWidth * 0.5f;
  text(world, name + "Label", card, caption, 26, {{0.5f, 1}, {0.5f, 1}, {-half * 0.42f, y}, {half * 1.05f, 44}},
       ui::TextAlignment::Left);
  // Widths follow the card: at 760 half is 380, so the button is 304 wide, centred at 190, and
  // ends at 342, inside the card's edge at 380.
  const glm::vec2 size(half * 0.8f, 44.0f);
  ui::Button& b =
      button(world, name, card, "", {{0.5f, 1}, {0.5f, 1}, {half * 0.5f, y}, size}, operation, std::move(onClick));
  return text(world, name + "Value", b.gameObject(), "-", 22, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size});
}

// Binds a button to a panel component: fn gets the panel at the press, and nothing happens if the
// Ref has gone empty.
template <typename Panel, typename Fn>
std::function<void()> on(Panel& p, Fn fn) {
  core::Ref<Panel> ref(&p);
  return [ref, fn] {
    if (auto* panel = ref.get()) fn(*panel);
  };
}

}  // namespace

// Five actions give 220 + 5 * 52 = 480. The last row then ends at 100 + 4 * 52 + 44 = 352, leaving
// 128 for the bottom buttons, which reach 86 up from the edge.
float keysPopupHeight() { return 220.0f + kRowHeight * static_cast<float>(state::gameActions().size()); }

void buildDesktopSettings(core::World& world, core::GameObject& settings, core::GameObject& display,
                          core::GameObject& keys) {
  core::GameObject& settingsCard = *settings.findChild("Card");
  button(world, "ShowPopDisplay", settingsCard, "DISPLAY", {{0.5f, 0}, {0.5f, 0}, {-250, 30}, {200, 56}},
         "ShowPopDisplay", swap(settings, display));
  button(world, "ShowPopKeys", settingsCard, "KEYS", {{0.5f, 0}, {0.5f, 0}, {250, 30}, {200, 56}}, "ShowPopKeys",
         swap(settings, keys));

  constexpr float kDisplayWidth = 760.0f;
  core::GameObject& displayCard = *display.findChild("Card");
  text(world, "DisplayTitle", displayCard, "DISPLAY", 44, {{0.5f, 1}, {0.5f, 1}, {0, -24}, {600, 60}});
  auto& d = display.addComponent<menu::DisplaySettingsPanel>();
  d.fullscreenValue = &row(world, displayCard, 0, "ToggleFullscreen", "FULLSCREEN", "ToggleFullscreen",
                           on(d, [](menu::DisplaySettingsPanel& p) { p.ToggleFullscreen(); }), kDisplayWidth);
  d.vsyncValue = &row(world, displayCard, 1, "ToggleVsync", "VSYNC", "ToggleVsync",
                      on(d, [](menu::DisplaySettingsPanel& p) { p.ToggleVsync(); }), kDisplayWidth);
  // Looks the rows up by name, so it has to run after both are built. Button and caption are
  // separate children of the card, and both go in the list.
  for (const char* name : {"ToggleFullscreen", "ToggleVsync"}) {
    d.desktopRows.emplace_back(displayCard.findChild(name));
    d.desktopRows.emplace_back(displayCard.findChild(std::string(name) + "Label"));
  }
  d.qualityValue = &row(world, displayCard, 2, "NextQuality", "GRAPHICS", "NextQuality",
                        on(d, [](menu::DisplaySettingsPanel& p) { p.NextQuality(); }), kDisplayWidth);
  d.pauseValue = &row(world, displayCard, 3, "TogglePauseWhenHidden", "PAUSE WHEN HIDDEN", "TogglePauseWhenHidden",
                      on(d, [](menu::DisplaySettingsPanel& p) { p.TogglePauseWhenHidden(); }), kDisplayWidth);
  button(world, "HidePopDisplay", displayCard, "CLOSE", {{0.5f, 0}, {0.5f, 0}, {0, 30}, {220, 56}}, "HidePopDisplay",
         swap(display, settings), kGreyButton);
  focusScope(&display, "HidePopDisplay");
  display.setActive(false);

  constexpr float kKeysWidth = 860.0f;
  core::GameObject& keysCard = *keys.findChild("Card");
  text(world, "KeysTitle", keysCard, "KEYS", 44, {{0.5f, 1}, {0.5f, 1}, {0, -24}, {600, 60}});
  auto& k = keys.addComponent<menu::KeyBindingsPanel>();
  const auto actions = state::gameActions();
  for (std::size_t i = 0; i < actions.size(); ++i) {
    const int index = static_cast<int>(i);
    // The loop's index places the row, orders keyTexts and is what Listen gets, so the three must
    // keep the order of gameActions().
    k.keyTexts.emplace_back(&row(world, keysCard, index, "Bind_" + actions[i].name, actions[i].caption, "Listen",
                                 on(k, [index](menu::KeyBindingsPanel& p) { p.Listen(index); }), kKeysWidth));
  }
  button(world, "RestoreDefaultKeys", keysCard, "DEFAULTS", {{0.5f, 0}, {0.5f, 0}, {-130, 30}, {220, 56}},
         "RestoreDefaults", on(k, [](menu::KeyBindingsPanel& p) { p.RestoreDefaults(); }));
  button(world, "HidePopKeys", keysCard, "CLOSE", {{0.5f, 0}, {0.5f, 0}, {130, 30}, {220, 56}}, "HidePopKeys",
         swap(keys, settings), kGreyButton);
  focusScope(&keys, "HidePopKeys");
  keys.setActive(false);
}

}  // namespace velmora::game::scenes
