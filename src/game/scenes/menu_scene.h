#pragma once
// The main menu, build index 1: the menu and UI controllers, the top bar, the main panel, mode
// selection with its unlock offers, the three level lists, the garage and every menu popup.
#include "engine/core/world.h"

namespace velmora::game::scenes {

inline constexpr const char* kMenuScene = "MainMenu";
inline constexpr int kMenuBuildIndex = 1;

void registerMenuScene(engine::core::World& world);
void buildMenuScene(engine::core::World& world);

}  // namespace velmora::game::scenes
