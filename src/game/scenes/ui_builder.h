#pragma once
// Small factories for the scenes' screens: panels, texts, pictures and buttons laid out in the
// reference resolution (1280 x 720, y up). Each sets only what differs from the defaults.
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace velmora::game::scenes::ui_build {

namespace core = engine::core;
namespace ui = engine::ui;

// Where a widget sits in its parent: anchor and pivot (0..1), offset and size in reference units.
struct Place {
  glm::vec2 anchor{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 offset{0.0f};
  glm::vec2 size{200.0f, 60.0f};
};

inline constexpr glm::vec4 kPanelColour{0.08f, 0.10f, 0.16f, 0.92f};
inline constexpr glm::vec4 kButtonColour{0.16f, 0.47f, 0.86f, 1.0f};
inline constexpr glm::vec4 kVideoButtonColour{0.90f, 0.55f, 0.10f, 1.0f};
inline constexpr glm::vec4 kWhite{1.0f};

// A root canvas scaled from 1280 x 720, matching width and height halfway.
core::GameObject& canvas(core::World& world, const std::string& name, int sortOrder = 0);
// An empty rectangle (a group) filling its parent.
core::GameObject& group(core::World& world, const std::string& name, core::GameObject& parent);
// A popup: a full-screen dimmed panel with a card in the middle, drawn above every other widget
// and taking every touch while it is up (ui::Modal); returns the panel, the card is child "Card".
core::GameObject& panel(core::World& world, const std::string& name, core::GameObject& parent,
                        glm::vec2 cardSize = {760.0f, 480.0f});
// The same for a screen the top bar stays live over (the mode choice, the level lists).
core::GameObject& screenPanel(core::World& world, const std::string& name, core::GameObject& parent,
                              glm::vec2 cardSize = {760.0f, 480.0f});
ui::Text& text(core::World& world, const std::string& name, core::GameObject& parent, const std::string& value,
               int fontSize, const Place& place, ui::TextAlignment align = ui::TextAlignment::Center);
ui::Image& image(core::World& world, const std::string& name, core::GameObject& parent, const Place& place,
                 glm::vec4 colour = kWhite, const std::string& sprite = {});
// A button with a caption; `operation` (and `argument`) is recorded for dumps and scripts.
ui::Button& button(core::World& world, const std::string& name, core::GameObject& parent, const std::string& caption,
                   const Place& place, const std::string& operation, std::function<void()> onClick,
                   glm::vec4 colour = kButtonColour, const std::string& argument = {});

// The app-wide sound switch (buttongSoundControl): a speaker on a dark button, on or crossed out.
ui::Button& soundSwitch(core::World& world, core::GameObject& parent, const Place& place);
// The two faces of a settings sound button, "ImgSoundOn" and "ImgSoundOff" on `button` (one shown
// at a time by the run or the menu): a speaker, with or without its waves, and the state in
// words, "SOUND: ON" or "SOUND: OFF", so the face says how the sound is, never what a press does.
struct SoundFaces {
  core::GameObject* on;
  core::GameObject* off;
};
SoundFaces soundStateFaces(core::World& world, core::GameObject& button, glm::vec2 size);

// Keyboard and pad focus stays inside the panel while it is up; Escape or pad B press its button
// named cancelName (none: the panel must be answered). Nothing happens for a missing panel.
void focusScope(core::GameObject* panel, const std::string& cancelName = {});

}  // namespace velmora::game::scenes::ui_build
