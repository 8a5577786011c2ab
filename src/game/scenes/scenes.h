#pragma once
// Every scene of the game by name and build index, and the services that exist before any
// scene, so that a script may load any scene directly.
#include "engine/core/world.h"

namespace velmora::game::scenes {

// Registers the builders of every scene with the world.
void registerScenes(engine::core::World& world);

// Makes the objects that outlive scenes (the game state); call once per run, before the first load.
void createPersistentServices(engine::core::World& world);

// Resets what the game keeps in static fields for one run of the app (a new run starts afresh):
// every registered run static, the process-wide control and quality settings among them.
void resetRunStatics();

}  // namespace velmora::game::scenes
