#pragma once
// A race level as its file under assets/levels/ describes it (schema: assets/levels/README.md,
// "Race levels"): the start grid, the opponents and their waypoint paths, the player's
// checkpoints and coins, the track pieces, the hazard and brake zones and the finish line. Plain
// data, in the units and axes of level_data.h.
#include <filesystem>
#include <string>
#include <vector>

#include "game/level/data/level_data.h"
#include "game/level/data/load_result.h"

namespace velmora::game::level {

inline constexpr int kMaxRaceOpponents = 5;

// The computer driver of one opponent: which of the 18 cars it drives and how.
struct RaceOpponent {
  int car = 0;                // car template number, 0-17
  float maxSpeedKmh = 90.0f;  // the driver's top speed on the straights
  int passRadiusMetres = 6;   // a waypoint counts as passed this close
};

// A trigger that holds computer drivers to targetSpeedKmh while they are inside (before sharp turns).
struct RaceBrakeZone {
  Box box;
  float targetSpeedKmh = 50.0f;
};

struct RaceLevelData {
  std::string name;
  float LevelTimer = kDefaultLevelTimer;          // seconds
  state::MedalTimes medals;                       // the times of the level's medals, if the file has them
  std::vector<Pose> spawnPoint;                   // [0] the player; [k] opponent k-1
  int totalAICars = 0;                            // opponents in this race
  std::vector<RaceOpponent> opponents;            // [k] opponent k's template
  std::vector<std::vector<glm::vec3>> waypoints;  // [k] opponent k's path, in driving order
  std::vector<Pose> checkpoints;                  // the player's respawn points, in driving order
  std::vector<Coin> coins;                        // each captures its checkpoint
  std::vector<Piece> pieces;
  std::vector<Box> hazards;    // tagged "collider": a fall for the player (and any car)
  std::vector<Box> aiHazards;  // tagged "aicollider": an opponent is put back on its path
  std::vector<RaceBrakeZone> brakeZones;
  Box finish;  // the finish line's zone
  Pose finishCameraTargetPosition;
  Pose CameraPosition;
};

std::filesystem::path raceLevelPath(const std::filesystem::path& assetsDir, int levelNumber);  // race_04.json
int raceLevelCount(const std::filesystem::path& assetsDir);

// Parse and check a race level; `fileName` only labels the error. Never throws.
LoadResult<RaceLevelData> parseRaceLevel(std::string_view jsonText, const std::string& fileName);
LoadResult<RaceLevelData> loadRaceLevel(const std::filesystem::path& file);

// The race's track in the stunt layout the track builder takes: pieces, the player's checkpoints
// and coins, the hazards as kill zones, the finish, the start pose and camera poses.
LevelData trackLayout(const RaceLevelData& race);

}  // namespace velmora::game::level
