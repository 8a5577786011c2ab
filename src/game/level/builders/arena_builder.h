#pragma once
// Turns a derby arena's data into scene objects under a level root: the arena of track pieces,
// the fall-out zones (triggers tagged "collider"), the hazards (solid blocks tagged "destructor"),
// a ground far below, and the poses and point lists the derby's run and components use. The
// derby scene puts its own components (coins, rocket pick-ups) on the spot lists.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/components.h"
#include "game/level/data/derby_level_data.h"

namespace velmora::game::level {

// The objects of one built arena. Raw pointers: they live as long as the level root.
struct DerbyArena {
  std::vector<engine::core::GameObject*> pieces;        // one per piece, in file order
  std::vector<engine::render::MeshRenderer*> surfaces;  // each piece's renderer, by piece
  std::vector<engine::core::GameObject*> spawnPoints;   // [0] the player's start
  std::vector<engine::core::GameObject*> healthPoints;
  std::vector<engine::core::GameObject*> waypoints;     // by opponent slot: children are the path
  std::vector<engine::core::GameObject*> coinFields;    // children are the spots
  std::vector<engine::core::GameObject*> rocketPlaces;  // children are the places of one pick-up
  std::vector<engine::core::GameObject*> fallZones;
  std::vector<engine::core::GameObject*> hazards;
};

DerbyArena buildDerbyArena(engine::core::World& world, const DerbyLevelData& level,
                           engine::core::GameObject& levelRoot);

}  // namespace velmora::game::level
