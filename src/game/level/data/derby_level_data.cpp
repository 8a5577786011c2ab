#include "game/level/data/derby_level_data.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "game/level/data/json_reader.h"
#include "game/level/data/level_parts.h"

namespace velmora::game::level {

namespace {

using detail::Node;

constexpr double kLimit = detail::kLevelWorldLimitMetres;
// Bounds on list sizes: roomy for a hand-made arena, small enough that a broken file cannot
// make the builder allocate without end.
constexpr std::size_t kMaxPieces = 200;
constexpr std::size_t kMaxPoints = 32;
constexpr std::size_t kMaxZones = 64;
constexpr std::size_t kMaxFields = 8;
constexpr double kMaxLevelTimerSeconds = 900.0;
// Slower than this the opponents cannot push; faster they fly off every ramp.
constexpr int kMinOpponentSpeedKmh = 20;
constexpr int kMaxOpponentSpeedKmh = 120;

std::vector<Pose> readPoses(const Node& list, std::size_t minItems) {
  std::vector<Pose> out;
  const std::size_t n = list.items(minItems, kMaxPoints);
  for (std::size_t i = 0; i < n; ++i) out.push_back(detail::readPose(list[i]));
  return out;
}

std::vector<glm::vec3> readPoints(const Node& list, std::size_t minItems) {
  std::vector<glm::vec3> out;
  const std::size_t n = list.items(minItems, kMaxPoints);
  for (std::size_t i = 0; i < n; ++i) out.push_back(list[i].vec3(kLimit));
  return out;
}

// A minimum of 0 lets the list be present but empty, as the hazards use it.
std::vector<Box> readZones(const Node& list, std::size_t minItems) {
  std::vector<Box> out;
  const std::size_t n = list.items(minItems, kMaxZones);
  for (std::size_t i = 0; i < n; ++i) out.push_back(detail::readZone(list[i]));
  return out;
}

CoinField readCoinField(const Node& n) {
  n.only({"spots", "coins"});
  CoinField field;
  // The spots come first because their number is the upper limit for the coins: three spots admit
  // one to three coins.
  field.spots = readPoints(n.at("spots"), 1);
  // A taken coin comes back on a free spot, so one spot must always be free to find.
  field.coins = n.at("coins").integerIn(1, static_cast<int>(field.spots.size()));
  return field;
}

// The fields our files write with a clear name where older arena files wrote another: a file may
// use either name (older files still load), never both. This table is the one place an older
// spelling lives.
struct FieldName {
  std::string_view clear;
  std::string_view older;
};
constexpr FieldName kMaxSpeedField{"maxSpeedKmh", "Aispeed"};
constexpr FieldName kPassRadiusField{"passRadiusMetres", "nextwaypoinypassRadius"};
constexpr FieldName kMaterialPieceField{"arenaMaterialPiece", "enviornmentno"};

std::optional<Node> findNamed(const Node& root, FieldName f) {
  if (root.has(f.clear) && root.has(f.older))
    root.fail("expected one of \"" + std::string(f.clear) + "\" and \"" + std::string(f.older) + "\", not both");
  return root.has(f.older) ? root.find(f.older) : root.find(f.clear);
}

// A required field: a file with neither name is told the clear one.
Node atNamed(const Node& root, FieldName f) {
  std::optional<Node> n = findNamed(root, f);
  return n ? *n : root.at(f.clear);
}

DerbyLevelData readDerbyLevel(const Node& root) {
  root.only({"name",
             "notes",
             "LevelTimer",
             "totalAICars",
             kMaxSpeedField.clear,
             kMaxSpeedField.older,
             kPassRadiusField.clear,
             kPassRadiusField.older,
             "respawningTime",
             kMaterialPieceField.clear,
             kMaterialPieceField.older,
             "spawnPoint",
             "HealthSpawnPoint",
             "waypoints",
             "pieces",
             "fallZones",
             "hazards",
             "coinFields",
             "rocketAmmo",
             "medals"});
  DerbyLevelData level;
  level.name = root.at("name").text(60);
  if (auto notes = root.find("notes")) notes->text(4000);
  if (auto t = root.find("LevelTimer")) level.LevelTimer = static_cast<float>(t->numberIn(10, kMaxLevelTimerSeconds));
  if (auto m = root.find("medals")) level.medals = detail::readMedals(*m);
  level.maxSpeedKmh = atNamed(root, kMaxSpeedField).integerIn(kMinOpponentSpeedKmh, kMaxOpponentSpeedKmh);
  if (auto r = findNamed(root, kPassRadiusField)) level.passRadiusMetres = r->integerIn(1, 30);
  level.respawningTime = static_cast<float>(root.at("respawningTime").numberIn(1, 120));

  const Node pieces = root.at("pieces");
  const std::size_t pieceCount = pieces.items(1, kMaxPieces);
  for (std::size_t i = 0; i < pieceCount; ++i) level.pieces.push_back(detail::readPiece(pieces[i]));
  level.arenaMaterialPiece = atNamed(root, kMaterialPieceField).integerIn(0, static_cast<int>(pieceCount) - 1);

  level.spawnPoint = readPoses(root.at("spawnPoint"), 2);
  level.HealthSpawnPoint = readPoses(root.at("HealthSpawnPoint"), 1);
  const Node paths = root.at("waypoints");
  const std::size_t pathCount = paths.items(1, kDerbyOpponentTemplates);
  for (std::size_t i = 0; i < pathCount; ++i) level.waypoints.push_back(readPoints(paths[i], 2));

  // Every opponent needs a template, a path and a start of its own beside the player's.
  const Node opponents = root.at("totalAICars");
  const int most =
      std::min({kDerbyOpponentTemplates, static_cast<int>(pathCount), static_cast<int>(level.spawnPoint.size()) - 1});
  level.totalAICars = opponents.integerIn(1, most);

  level.fallZones = readZones(root.at("fallZones"), 1);
  if (auto h = root.find("hazards")) level.hazards = readZones(*h, 0);
  if (auto fields = root.find("coinFields")) {
    const std::size_t n = fields->items(0, kMaxFields);
    for (std::size_t i = 0; i < n; ++i) level.coinFields.push_back(readCoinField((*fields)[i]));
  }
  if (auto ammo = root.find("rocketAmmo")) {
    const std::size_t n = ammo->items(0, kMaxFields);
    for (std::size_t i = 0; i < n; ++i) level.rocketAmmo.push_back(readPoints((*ammo)[i], 1));
  }
  return level;
}

}  // namespace

std::filesystem::path derbyLevelPath(const std::filesystem::path& assetsDir, int levelNumber) {
  return levelPath(assetsDir, "derby", levelNumber);
}

int derbyLevelCount(const std::filesystem::path& assetsDir) { return levelFileCount(assetsDir, "derby"); }

LoadResult<DerbyLevelData> parseDerbyLevel(std::string_view jsonText, const std::string& fileName) {
  return detail::parseWith<DerbyLevelData>(jsonText, fileName, readDerbyLevel);
}

// A file that cannot be read is reported the same way as bad content, through the error of the
// result.
LoadResult<DerbyLevelData> loadDerbyLevel(const std::filesystem::path& file) {
  return detail::loadWith<DerbyLevelData>(file, readDerbyLevel);
}

}  // namespace velmora::game::level
