/*
 * Reads a race level's JSON into a RaceLevelData and converts that into the LevelData layout the
 * track builder takes. Parsing text and loading a file both end in the same readRaceLevel, so the
 * two share one set of checks. The number of opponents is read first, since the templates, the
 * start grid and the waypoint paths must each be long enough for it. trackLayout then relies on
 * what was checked here, above all on a start grid that is not empty.
 */
#include "game/level/data/race_level_data.h"

#include "game/level/data/car_data.h"
#include "game/level/data/json_reader.h"
#include "game/level/data/level_parts.h"

namespace velmora::game::level {

namespace {

using detail::Node;

// The same bounds as the stunt files: far enough for any track, precise to a millimetre.
constexpr double kWorldLimitMetres = detail::kLevelWorldLimitMetres;
constexpr double kMaxLevelTimerSeconds = 900.0;
constexpr std::size_t kMaxPieces = 400;
constexpr std::size_t kMaxZones = 64;
// A path point every few metres over a long track; more would be a broken file.
constexpr std::size_t kMaxWaypoints = 400;

// The caller's minItems decides whether the list may be empty: a race needs at least one hazard
// zone, while a list of zones for the computer drivers may have none.
std::vector<Box> readZones(const Node& list, std::size_t minItems) {
  std::vector<Box> out;
  const std::size_t n = list.items(minItems, kMaxZones);
  for (std::size_t i = 0; i < n; ++i) out.push_back(detail::readZone(list[i]));
  return out;
}

// The car and its top speed must be in the file although the struct has defaults for them; only
// passRadiusMetres may be left out, and then stays at 6.
RaceOpponent readOpponent(const Node& n) {
  n.only({"car", "maxSpeedKmh", "passRadiusMetres"});
  RaceOpponent o;
  o.car = n.at("car").integerIn(0, kCarCount - 1);
  o.maxSpeedKmh = static_cast<float>(n.at("maxSpeedKmh").numberIn(20, 250));
  if (auto r = n.find("passRadiusMetres")) o.passRadiusMetres = r->integerIn(1, 30);
  return o;
}

RaceLevelData readRaceLevel(const Node& root) {
  // Names each key read below, here or in a helper, required or optional. A new field has to be
  // added both here and where it is read.
  root.only({"name", "notes", "LevelTimer", "spawnPoint", "totalAICars", "opponents", "waypoints", "checkpoints",
             "coins", "pieces", "hazards", "aiHazards", "brakeZones", "finish", "finishCameraTargetPosition",
             "CameraPosition", "medals"});
  RaceLevelData level;
  level.name = root.at("name").text(60);
  // The notes are checked for length but not kept in the level.
  if (auto notes = root.find("notes")) notes->text(4000);
  // Without the key the timer keeps the struct's kDefaultLevelTimer.
  if (auto t = root.find("LevelTimer")) level.LevelTimer = static_cast<float>(t->numberIn(10, kMaxLevelTimerSeconds));
  if (auto m = root.find("medals")) level.medals = detail::readMedals(*m);

  // The opponents first: the grid and the paths are counted against them.
  const Node total = root.at("totalAICars");
  level.totalAICars = total.integerIn(0, kMaxRaceOpponents);
  const auto n = static_cast<std::size_t>(level.totalAICars);
  const Node opponents = root.at("opponents");
  const std::size_t opponentCount = opponents.items(0, kMaxRaceOpponents);
  // Too few templates is an error, but spare ones are kept: with totalAICars 2 and five templates,
  // level.opponents holds five. Loops over the racers must therefore stop at totalAICars, not at
  // the list's size.
  if (opponentCount < n) opponents.fail("expected a template for each of the " + std::to_string(n) + " opponents");
  for (std::size_t i = 0; i < opponentCount; ++i) level.opponents.push_back(readOpponent(opponents[i]));

  const Node grid = root.at("spawnPoint");
  // The lower bound of 1 holds even with no opponents, because entry 0 is the player's pose and
  // trackLayout takes it without a check.
  const std::size_t gridCount = grid.items(1, kMaxRaceOpponents + 1);
  // Three opponents need four poses: the player's at 0 and theirs at 1 to 3.
  if (gridCount < n + 1)
    grid.fail("expected a start pose for the player and each of the " + std::to_string(n) + " opponents");
  for (std::size_t i = 0; i < gridCount; ++i) level.spawnPoint.push_back(detail::readPose(grid[i]));

  const Node paths = root.at("waypoints");
  const std::size_t pathCount = paths.items(0, kMaxRaceOpponents);
  // Path k belongs to opponent k, so the paths follow the same rule as the templates: one for each
  // racer, with spares allowed.
  if (pathCount < n) paths.fail("expected a waypoint path for each of the " + std::to_string(n) + " opponents");
  for (std::size_t k = 0; k < pathCount; ++k) {
    const Node path = paths[k];
    // At least two points, so that a path has a direction to drive in.
    const std::size_t points = path.items(2, kMaxWaypoints);
    std::vector<glm::vec3> out;
    for (std::size_t i = 0; i < points; ++i) out.push_back(path[i].vec3(kWorldLimitMetres));
    level.waypoints.push_back(std::move(out));
  }

  detail::readCheckpointsAndCoins(root, level.checkpoints, level.coins);

  const Node pieces = root.at("pieces");
  const std::size_t pieceCount = pieces.items(1, kMaxPieces);
  for (std::size_t i = 0; i < pieceCount; ++i) level.pieces.push_back(detail::readPiece(pieces[i]));

  level.hazards = readZones(root.at("hazards"), 1);
  if (auto z = root.find("aiHazards")) level.aiHazards = readZones(*z, 0);
  // These don't go through readZones because each entry carries a speed beside its box.
  if (auto zones = root.find("brakeZones")) {
    const std::size_t count = zones->items(0, kMaxZones);
    for (std::size_t i = 0; i < count; ++i) {
      const Node z = (*zones)[i];
      z.only({"position", "rotation", "size", "targetSpeedKmh"});
      RaceBrakeZone zone;
      zone.box = detail::readBox(z);
      zone.targetSpeedKmh = static_cast<float>(z.at("targetSpeedKmh").numberIn(10, 250));
      level.brakeZones.push_back(zone);
    }
  }
  level.finish = detail::readZone(root.at("finish"));
  level.finishCameraTargetPosition = detail::readPose(root.at("finishCameraTargetPosition"));
  // Falls back on the finish camera's pose, so this has to come after that pose is read.
  if (auto c = root.find("CameraPosition"))
    level.CameraPosition = detail::readPose(*c);
  else
    level.CameraPosition = level.finishCameraTargetPosition;
  return level;
}

}  // namespace

std::filesystem::path raceLevelPath(const std::filesystem::path& assetsDir, int levelNumber) {
  return levelPath(assetsDir, "race", levelNumber);
}

int raceLevelCount(const std::filesystem::path& assetsDir) { return levelFileCount(assetsDir, "race"); }

LoadResult<RaceLevelData> parseRaceLevel(std::string_view jsonText, const std::string& fileName) {
  return detail::parseWith<RaceLevelData>(jsonText, fileName, readRaceLevel);
}

LoadResult<RaceLevelData> loadRaceLevel(const std::filesystem::path& file) {
  return detail::loadWith<RaceLevelData>(file, readRaceLevel);
}

// Copies the parts a stunt level also has and leaves out the opponents, waypoints, AI hazards,
// brake zones and medals. The grid must hold at least one pose, as front() on an empty vector is
// undefined; a level built by hand has to see to that itself.
LevelData trackLayout(const RaceLevelData& race) {
  LevelData track;
  track.name = race.name;
  track.LevelTimer = race.LevelTimer;
  track.spawnPoint = race.spawnPoint.front();
  track.CameraPosition = race.CameraPosition;
  track.finishCameraTargetPosition = race.finishCameraTargetPosition;
  track.checkpoints = race.checkpoints;
  track.coins = race.coins;
  track.pieces = race.pieces;
  track.killZones = race.hazards;
  track.finish = race.finish;
  return track;
}

}  // namespace velmora::game::level
