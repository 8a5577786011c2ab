#pragma once
// The settings' DISPLAY and KEYS: their two buttons on the settings card and the popups they
// open in its place (each CLOSE goes back to the settings).
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace velmora::game::scenes {

// The card size each popup needs; the menu makes the popups and hands them over to fill.
inline constexpr float kDisplayPopupHeight = 420.0f;
float keysPopupHeight();  // grows with the action table

void buildDesktopSettings(engine::core::World& world, engine::core::GameObject& settings,
                          engine::core::GameObject& display, engine::core::GameObject& keys);

}  // namespace velmora::game::scenes
