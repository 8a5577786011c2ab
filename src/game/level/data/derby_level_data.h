#pragma once
// A derby arena as its file under assets/levels/derby_NN.json describes it (schema:
// assets/levels/README.md). Plain data, in the units and axes of level_data.h; the derby scene
// builds the arena from it and fills the level record.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "game/level/data/level_data.h"
#include "game/level/data/load_result.h"

namespace velmora::game::level {

// The opponent templates every derby scene has: the most opponents one arena may hold.
inline constexpr int kDerbyOpponentTemplates = 5;

// A coin field: coins lying on some of its spots, each taken coin coming back on a free one.
struct CoinField {
  std::vector<glm::vec3> spots;
  int coins = 1;  // at most the number of spots
};

struct DerbyLevelData {
  std::string name;                               // shown in the level list
  float LevelTimer = kDefaultLevelTimer;          // time limit, seconds
  int totalAICars = 2;                            // opponents
  int maxSpeedKmh = 60;                           // the opponents' top speed at start
  int passRadiusMetres = 5;                       // an opponent counts a path point passed this near
  float respawningTime = 10.0f;                   // seconds before each health pick-up appears
  int arenaMaterialPiece = 0;                     // the piece whose surface takes the drawn arena material
  std::vector<Pose> spawnPoint;                   // [0] the player, [i + 1] opponent slot i
  std::vector<Pose> HealthSpawnPoint;             // where health pick-ups may appear
  std::vector<std::vector<glm::vec3>> waypoints;  // opponent slot i's roaming path
  std::vector<Piece> pieces;                      // the arena: floors, ramps, walls, pillars
  std::vector<Box> fallZones;                     // tagged "collider": a car entering one has fallen out
  std::vector<Box> hazards;                       // solid blocks tagged "destructor": hitting one hurts
  std::vector<CoinField> coinFields;
  std::vector<std::vector<glm::vec3>> rocketAmmo;  // each: the places one rocket pick-up moves between
  state::MedalTimes medals;                        // the times of the arena's medals, if the file has them
};

std::filesystem::path derbyLevelPath(const std::filesystem::path& assetsDir, int levelNumber);
int derbyLevelCount(const std::filesystem::path& assetsDir);

// Parse and check an arena; `fileName` only labels the error. Never throws.
LoadResult<DerbyLevelData> parseDerbyLevel(std::string_view jsonText, const std::string& fileName);
LoadResult<DerbyLevelData> loadDerbyLevel(const std::filesystem::path& file);

}  // namespace velmora::game::level
