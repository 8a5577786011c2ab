#pragma once
// A stunt level as its file under assets/levels/ describes it (schema: assets/levels/README.md).
// Plain data: the level run builds scene objects from it. Metres, degrees, seconds; +Y up,
// +Z forward; rotations are Euler angles (x pitch, y yaw, z roll) applied z, x, y as the engine's
// Transform::fromEuler does.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "game/level/data/load_result.h"
#include "game/state/medal_times.h"

namespace velmora::game::level {

inline constexpr float kDefaultLevelTimer = 120.0f;  // seconds, when a level sets none

struct Pose {
  glm::vec3 position{0.0f};
  glm::vec3 rotation{0.0f};  // Euler degrees
};

// A box-shaped zone: kill zones, camera zones, the finish trigger.
struct Box {
  glm::vec3 position{0.0f};  // centre
  glm::vec3 rotation{0.0f};  // Euler degrees
  glm::vec3 size{1.0f};      // full extents along the box's own x, y, z
};

enum class PieceType { Road, Ramp, Jump, Bridge, BankedTurn, Steps, Wall, Obstacle };

// The name a level file uses for a piece type ("road", "ramp", ...), and back.
std::string_view pieceTypeName(PieceType type);
std::optional<PieceType> pieceTypeFromName(std::string_view name);
// Pieces the car drives along, in the file's order; walls and obstacles stand beside or on them.
bool isRoutePiece(PieceType type);

// One track piece. What `size` means depends on the type (README): x is always the width across
// the piece and z its length along its own +Z; y is the thickness, rise or height.
struct Piece {
  PieceType type = PieceType::Road;
  glm::vec3 position{0.0f};  // road, bridge: centre of the driving surface; bankedTurn: entry of
                             // its centre line; ramp, jump, steps, wall, obstacle: centre of the base
  glm::vec3 rotation{0.0f};  // Euler degrees
  glm::vec3 size{8.0f, 1.0f, 20.0f};
  glm::vec3 color{0.5f};     // 0..1 per channel
  float gapMetres = 0.0f;    // jump: the gap after the take-off lip
  float turnDegrees = 0.0f;  // bankedTurn: heading change over the piece, + turns right
  float bankDegrees = 0.0f;  // bankedTurn: how far the outer edge is raised
  int stepCount = 0;         // steps: how many steps the rise is split into
};

// NumberCoin: `number` is the index in `checkpoints` of the respawn point the coin moves to.
struct Coin {
  glm::vec3 position{0.0f};
  int number = 0;
};

// CameraAngleChange zone: the chase camera's height and distance while driving through.
struct CameraZone {
  Box box;
  float camAngle = 2.5f;     // camera height, metres
  float camDistance = 6.0f;  // camera distance, metres
  bool changeHeight = true;
  bool changeDistance = true;
};

// pathFollow settings of a flown intro: the camera mount flies these points, then hands over.
struct IntroPath {
  std::vector<glm::vec3> points;
  int currentPathObject = 0;
  int RestartingPoint = 0;
  float movingSpeed = 12.0f;       // metres per second
  float damping = 2.0f;            // turn rate factor
  float DistanceFrompoint = 3.0f;  // arrival radius, metres
};

// The car gate checked when the player moves on to this level (levels 8 and 9): the next level
// opens only if one of `anyOfCars` is owned; otherwise the HUD shows the notice for `noticeCar`.
struct CarGate {
  std::vector<int> anyOfCars;
  int noticeCar = 0;
};

struct LevelData {
  std::string name;                       // shown in the level list
  float LevelTimer = kDefaultLevelTimer;  // time limit, seconds (levels 1-3 run unlimited anyway)
  Pose spawnPoint;
  Pose CameraPosition;                 // intro camera mount
  std::optional<IntroPath> introPath;  // some levels fly the intro camera along a path
  Pose finishCameraTargetPosition;
  std::vector<Pose> checkpoints;  // the respawn path, in driving order; [0] is the start
  std::vector<Coin> coins;
  std::vector<Piece> pieces;
  std::vector<Box> killZones;  // tagged "collider"
  std::vector<CameraZone> cameraZones;
  Box finish;  // tagged "finish"
  std::optional<CarGate> gate;
  state::MedalTimes medals;  // the times of the level's medals, if the file has them
};

// assets/levels/<mode>_04.json for level 4 of a mode ("stunt", "race", "derby").
std::filesystem::path levelPath(const std::filesystem::path& assetsDir, std::string_view mode, int levelNumber);
std::filesystem::path stuntLevelPath(const std::filesystem::path& assetsDir, int levelNumber);
// How many levels a mode has: its files numbered from 1 without a gap. The one place the game
// learns a mode's level count.
int levelFileCount(const std::filesystem::path& assetsDir, std::string_view mode);
int stuntLevelCount(const std::filesystem::path& assetsDir);

// Parse and check a level; `fileName` only labels the error. Never throws.
LoadResult<LevelData> parseLevel(std::string_view jsonText, const std::string& fileName);
LoadResult<LevelData> loadLevel(const std::filesystem::path& file);

}  // namespace velmora::game::level
