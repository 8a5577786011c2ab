#pragma once
// Turns a stunt level's data into scene objects under a level root: the track pieces with their
// meshes and static colliders, the ground far below, the checkpoint chain, coins, kill zones,
// camera zones, the finish and the camera poses.
//
// What the player car's code finds there:
//   - coins: triggers tagged "Coin" with a NumberCoin whose `number` is the checkpoint index;
//   - kill zones: triggers tagged "collider"; the finish: a trigger tagged "finish";
//   - camera zones: triggers with a CameraAngleChange holding the zone's values;
//   - `checkpoints`: its children, in driving order, are the respawn poses.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/level/data/level_data.h"
#include "game/level/data/load_result.h"

namespace velmora::game::level {

// The objects of one built level. Raw pointers: they live as long as the level root.
struct StuntTrack {
  engine::core::GameObject* spawnPoint = nullptr;      // where the car is created
  engine::core::GameObject* checkpoints = nullptr;     // children: the respawn poses, in order
  engine::core::GameObject* cameraPosition = nullptr;  // the intro camera mount
  engine::core::GameObject* finishCamera = nullptr;    // the camera pose when the level is won
  engine::core::GameObject* introPath = nullptr;       // children: the flown intro's points, or nullptr
  // Children: every checkpoint pose and then the finish. The computer driver follows this line;
  // on `checkpoints` alone it would turn back to the first one after the last.
  engine::core::GameObject* autopilotPath = nullptr;
  engine::core::GameObject* finish = nullptr;     // trigger tagged "finish"
  engine::core::GameObject* track = nullptr;      // parent of the pieces
  std::vector<engine::core::GameObject*> pieces;  // one per piece, in file order
  std::vector<engine::core::GameObject*> coins;   // in file order
  std::vector<engine::core::GameObject*> killZones;
  std::vector<engine::core::GameObject*> cameraZones;
};

// Builds everything under levelRoot (in its frame) inside one build scope. The level must be one
// that loaded; bad numbers in it (a coin's checkpoint out of range) are logged, not fatal.
// The speed the autopilot drives a level at.
float autopilotSpeedKmh(const LevelData& level);

StuntTrack buildStuntLevel(engine::core::World& world, const LevelData& level, engine::core::GameObject& levelRoot);

// Track pieces alone (the derby arenas are made of them), in file order under `parent`, each
// drawn and solid as on a stunt track but without road markings; `levelName` labels warnings.
std::vector<engine::core::GameObject*> buildTrackPieces(engine::core::World& world, const std::vector<Piece>& pieces,
                                                        engine::core::GameObject& parent, const std::string& levelName);

// Loads assets/levels/stunt_NN.json and builds it; a file that does not load builds nothing and
// the result carries the loader's one-line message.
LoadResult<StuntTrack> loadStuntLevel(engine::core::World& world, const std::filesystem::path& assetsDir,
                                      int levelNumber, engine::core::GameObject& levelRoot);

}  // namespace velmora::game::level
