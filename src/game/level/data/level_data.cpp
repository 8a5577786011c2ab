/*
 * Turns the JSON of a stunt level into a LevelData and holds the piece, pose, zone and medal
 * readers that other modes share. Loading passes readLevel to the common parse and load helpers;
 * it refuses unknown fields first, then reads the parts, list sizes before list items. The first
 * broken rule throws out of the readers and ends up as the error text of the result. One table of
 * piece rules drives the names, the size ranges and the route flag, and level files are found by
 * number through levelPath.
 */
#include "game/level/data/level_data.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include <glm/trigonometric.hpp>

#include "engine/core/asset_file.h"
#include "game/level/data/car_data.h"
#include "game/level/data/json_reader.h"
#include "game/level/data/level_parts.h"

namespace velmora::game::level {

namespace {

using detail::Node;
using detail::numberText;

// Far enough for any track we build, near enough that float positions stay precise to a millimetre.
constexpr double kWorldLimitMetres = detail::kLevelWorldLimitMetres;
// Applies to either sign, as vec3 takes a limit on the absolute value: -360 to 360 per axis.
constexpr double kAngleLimitDegrees = 360.0;
// Bullet loses precision on longer boxes and the car starts to bump over their seams.
constexpr double kMaxPieceLengthMetres = 200.0;
// Bounds on list sizes: generous for a hand-made level, small enough that a broken or hostile
// file cannot make the scene builder allocate without end.
constexpr std::size_t kMaxPieces = 400;
// This also bounds the coin numbers, which index the checkpoints.
constexpr std::size_t kMaxCheckpoints = 64;
constexpr std::size_t kMaxCoins = 64;
constexpr std::size_t kMaxZones = 64;
constexpr std::size_t kMaxIntroPoints = 64;
// Longest time limit we would ever give; beyond it a typo (1200 for 120) is more likely than intent.
constexpr double kMaxLevelTimerSeconds = 900.0;

// Both ends are allowed values.
struct Range {
  double lo, hi;
};

// One row per piece type: the name used in level files and the sizes that make sense for it.
// Widths start at 2.6 m for bridges (a 2 m car with a little room) and 4 m for everything else.
struct PieceRule {
  std::string_view name;
  PieceType type;
  // Handed out by isRoutePiece; walls and obstacles are the two types without it.
  bool route;
  std::array<Range, 3> size;  // x (width or thickness), y (thickness, rise or height), z (length)
};

// A new PieceType needs a row here and a larger array size. Rows are found by comparing, so their
// order does not matter to a lookup, except that the first row is the fallback of ruleFor and the
// order shows in the list of names in an error.
constexpr std::array<PieceRule, 8> kPieceRules{{
    {"road", PieceType::Road, true, {{{4, 40}, {0.2, 10}, {1, kMaxPieceLengthMetres}}}},
    {"ramp", PieceType::Ramp, true, {{{3, 40}, {0.2, 30}, {1, kMaxPieceLengthMetres}}}},
    {"jump", PieceType::Jump, true, {{{3, 40}, {0.2, 10}, {1, 60}}}},
    {"bridge", PieceType::Bridge, true, {{{2.6, 4.5}, {0.2, 5}, {2, kMaxPieceLengthMetres}}}},
    {"bankedTurn", PieceType::BankedTurn, true, {{{4, 40}, {0.2, 5}, {5, kMaxPieceLengthMetres}}}},
    {"steps", PieceType::Steps, true, {{{3, 40}, {0.1, 6}, {1, kMaxPieceLengthMetres}}}},
    {"wall", PieceType::Wall, false, {{{0.1, 5}, {0.3, 30}, {0.5, kMaxPieceLengthMetres}}}},
    {"obstacle", PieceType::Obstacle, false, {{{0.2, 30}, {0.2, 30}, {0.2, 60}}}},
}};

const PieceRule& ruleFor(PieceType type) {
  for (const PieceRule& r : kPieceRules)
    if (r.type == type) return r;
  // Reached only for a type without a row, which then gets the road's name, sizes and route flag.
  return kPieceRules[0];
}

}  // namespace

// Shared with the other modes' level loaders (level_parts.h).
namespace detail {

Pose readPose(const Node& n) {
  n.only({"position", "rotation"});
  Pose p;
  p.position = n.at("position").vec3(kWorldLimitMetres);
  // Without a rotation the Pose keeps its default one.
  if (auto r = n.find("rotation")) p.rotation = r->vec3(kAngleLimitDegrees);
  return p;
}

// Does not refuse unknown keys itself, because camera zones carry more fields than a plain box.
// The caller must call only() with its own list first.
Box readBox(const Node& n) {
  Box b;
  b.position = n.at("position").vec3(kWorldLimitMetres);
  if (auto r = n.find("rotation")) b.rotation = r->vec3(kAngleLimitDegrees);
  const Node size = n.at("size");
  size.items(3, 3);
  // Each side must be above zero and may reach twice the world limit, enough to span the world
  // from one edge to the other.
  for (std::size_t i = 0; i < 3; ++i)
    b.size[static_cast<int>(i)] = static_cast<float>(size[i].positiveAtMost(2 * kWorldLimitMetres));
  return b;
}

Box readZone(const Node& n) {
  n.only({"position", "rotation", "size"});
  return readBox(n);
}

static double degrees(double radians) { return glm::degrees(radians); }

Piece readPiece(const Node& n) {
  n.expectObject();
  // The type is read before the keys are checked, since it decides which keys are allowed.
  const Node typeNode = n.at("type");
  std::optional<PieceType> type;
  // A type that is not a string leaves this empty, so it gets the same message as an unknown name.
  if (typeNode.raw().is_string()) type = pieceTypeFromName(typeNode.raw().get_ref<const std::string&>());
  if (!type) {
    std::string list;
    for (const PieceRule& r : kPieceRules) list += (list.empty() ? "" : ", ") + std::string(r.name);
    // fail() throws, so the type is known to be set from here on.
    typeNode.fail("expected a piece type: " + list);
  }
  const PieceRule& rule = ruleFor(*type);

  std::vector<std::string_view> keys{"type", "position", "rotation", "size", "color", "note"};
  // The extra fields are allowed only on their own type: gapMetres on a road is an unknown field
  // rather than a value quietly dropped.
  if (*type == PieceType::Jump) keys.push_back("gapMetres");
  if (*type == PieceType::BankedTurn) keys.insert(keys.end(), {"turnDegrees", "bankDegrees"});
  if (*type == PieceType::Steps) keys.push_back("stepCount");
  n.only(keys);

  Piece p;
  p.type = *type;
  p.position = n.at("position").vec3(kWorldLimitMetres);
  if (auto r = n.find("rotation")) p.rotation = r->vec3(kAngleLimitDegrees);
  const Node size = n.at("size");
  size.items(3, 3);
  for (std::size_t i = 0; i < 3; ++i) {
    // The limits come from the row of this type, so a width of 3 m passes for a ramp but not for a
    // road.
    const Range range = rule.size[i];
    p.size[static_cast<int>(i)] = static_cast<float>(size[i].numberIn(range.lo, range.hi));
  }
  if (auto c = n.find("color")) p.color = c->color();
  // Checked for kind and length, then dropped: the note is for people reading the file.
  if (auto note = n.find("note")) note->text(400);

  switch (p.type) {
    case PieceType::Ramp:
    case PieceType::Jump: {
      // Steeper than 25 degrees the car's nose digs in at the foot; flatter than 5 is just a slope.
      const double slope = degrees(std::atan2(p.size.y, p.size.z));
      // The size ranges alone would let bad slopes through. A rise of 2 m over 10 m is about 11.3
      // degrees and passes; 5 m over 10 m is about 26.6 and fails. The error names the whole size,
      // as either rise or length may be at fault.
      if (slope < 5.0 || slope > 25.0)
        size.fail("expected a slope (atan of rise / length) from 5 to 25 degrees, found " +
                  numberText(std::round(slope * 10) / 10));
      // Ramps share the slope check, but only a jump has a gap, and must state it.
      if (p.type == PieceType::Jump) p.gapMetres = static_cast<float>(n.at("gapMetres").numberIn(4, 12));
      break;
    }
    case PieceType::BankedTurn: {
      const Node turn = n.at("turnDegrees");
      p.turnDegrees = static_cast<float>(turn.numberIn(-180, 180));
      // Both directions are allowed, so the small angles around zero are cut out here. This must
      // stay ahead of the radius, which divides by the angle.
      if (std::abs(p.turnDegrees) < 5.0f) turn.fail("expected a turn of at least 5 degrees either way");
      // A tighter turn than this cannot be taken with the car's full steering lock at speed.
      const double radius = p.size.z / glm::radians(std::abs(static_cast<double>(p.turnDegrees)));
      // The length is measured along the arc, so radius = length / angle in radians. At 90
      // degrees, 20 m gives about 12.7 m and passes; 10 m gives about 6.4 m and fails.
      if (radius < 8.0)
        size[2].fail("expected an arc length giving a radius of at least 8 m, found " +
                     numberText(std::round(radius * 10) / 10) + " m");
      if (auto bank = n.find("bankDegrees")) p.bankDegrees = static_cast<float>(bank->numberIn(0, 35));
      break;
    }
    case PieceType::Steps: {
      // At least two steps, so the division below never meets zero. A rise of 3 m needs 10 steps
      // at 0.3 m each; with 9 each would be about 0.33 m and is refused.
      p.stepCount = n.at("stepCount").integerIn(2, 40);
      // The wheels ride up a 0.3 m edge; a taller one stops the car dead.
      if (p.size.y / static_cast<float>(p.stepCount) > 0.3f)
        size[1].fail("expected a rise of at most 0.3 m per step, found " +
                     numberText(p.size.y / static_cast<float>(p.stepCount)) + " m");
      break;
    }
    // The other types have no rule beyond their size ranges.
    default:
      break;
  }
  return p;
}

state::MedalTimes readMedals(const Node& n) {
  n.only({"gold", "silver", "bronze"});
  // Whole hundredths, as the records are kept.
  auto centis = [&](const char* key, double fastest) {
    const Node v = n.at(key);
    const double seconds = v.numberIn(1.0, 3600.0);
    // An equal time is allowed.
    if (seconds < fastest)
      v.fail("expected no faster than the medal above it (" + numberText(static_cast<float>(fastest)) + " s)");
    // Rounded, not cut off: 1.15 * 100 falls just under 115 as a double and would otherwise become
    // 114.
    return static_cast<int>(std::lround(seconds * 100.0));
  };
  state::MedalTimes t;
  // The order matters: each medal is checked against the one before it, after rounding. A gold of
  // 61.237 is kept as 6124, so silver must be 61.24 or slower.
  t.goldCentis = centis("gold", 1.0);
  t.silverCentis = centis("silver", t.goldCentis / 100.0);
  t.bronzeCentis = centis("bronze", t.silverCentis / 100.0);
  return t;
}

// Appends to the caller's lists and does not clear them, so they should come in empty. If a later
// entry is bad, the entries already added stay when the exception leaves.
void readCheckpointsAndCoins(const Node& root, std::vector<Pose>& checkpoints, std::vector<Coin>& coins) {
  const Node list = root.at("checkpoints");
  const std::size_t checkpointCount = list.items(1, kMaxCheckpoints);
  // Checkpoints go first because a coin's number is checked against their count.
  for (std::size_t i = 0; i < checkpointCount; ++i) checkpoints.push_back(readPose(list[i]));
  if (auto found = root.find("coins")) {
    // An empty list is as good as no list.
    const std::size_t n = found->items(0, kMaxCoins);
    for (std::size_t i = 0; i < n; ++i) {
      const Node c = (*found)[i];
      c.only({"position", "number"});
      Coin coin;
      coin.position = c.at("position").vec3(kWorldLimitMetres);
      // A coin pointing past the path would move the respawn point nowhere.
      coin.number = c.at("number").integerIn(0, static_cast<int>(checkpointCount) - 1);
      coins.push_back(coin);
    }
  }
}

}  // namespace detail

namespace {

using detail::readBox;
using detail::readPiece;
using detail::readPose;
using detail::readZone;

IntroPath readIntroPath(const Node& n) {
  n.only({"points", "currentPathObject", "RestartingPoint", "movingSpeed", "damping", "DistanceFrompoint"});
  IntroPath path;
  const Node points = n.at("points");
  const std::size_t count = points.items(2, kMaxIntroPoints);
  for (std::size_t i = 0; i < count; ++i) path.points.push_back(points[i].vec3(kWorldLimitMetres));
  // The list holds at least two points, so this is 1 or more. Both indexes below must name an
  // existing point, which is why the points are read first.
  const int last = static_cast<int>(count) - 1;
  if (auto v = n.find("currentPathObject")) path.currentPathObject = v->integerIn(0, last);
  // Required, unlike the other settings, which keep the defaults of IntroPath when the file leaves
  // them out.
  path.RestartingPoint = n.at("RestartingPoint").integerIn(0, last);
  if (auto v = n.find("movingSpeed")) path.movingSpeed = static_cast<float>(v->positiveAtMost(200));
  if (auto v = n.find("damping")) path.damping = static_cast<float>(v->positiveAtMost(50));
  if (auto v = n.find("DistanceFrompoint")) path.DistanceFrompoint = static_cast<float>(v->positiveAtMost(100));
  return path;
}

CarGate readGate(const Node& n) {
  n.only({"anyOfCars", "noticeCar"});
  CarGate gate;
  const Node cars = n.at("anyOfCars");
  const std::size_t count = cars.items(1, kCarCount);
  for (std::size_t i = 0; i < count; ++i) {
    const int car = cars[i].integerIn(1, kCarCount - 1);  // car 0 is always owned: no gate asks for it
    // The search covers only the cars read so far, so the error lands on the second mention, not
    // the first.
    if (std::find(gate.anyOfCars.begin(), gate.anyOfCars.end(), car) != gate.anyOfCars.end())
      cars[i].fail("expected each car once, found car " + std::to_string(car) + " again");
    gate.anyOfCars.push_back(car);
  }
  const Node notice = n.at("noticeCar");
  gate.noticeCar = notice.integerIn(1, kCarCount - 1);
  // Needs the full list, hence after the loop.
  if (std::find(gate.anyOfCars.begin(), gate.anyOfCars.end(), gate.noticeCar) == gate.anyOfCars.end())
    notice.fail("expected one of the cars in anyOfCars");
  return gate;
}

LevelData readLevel(const Node& root) {
  // Checked before any field is read, so a misspelt optional field is an error and not a silent
  // default. A new field must be added here as well as read below.
  root.only({"name", "notes", "LevelTimer", "spawnPoint", "CameraPosition", "introPath", "finishCameraTargetPosition",
             "checkpoints", "coins", "pieces", "killZones", "cameraZones", "finish", "gate", "medals"});
  LevelData level;
  level.name = root.at("name").text(60);
  // As with a piece's note, only checked and not kept.
  if (auto notes = root.find("notes")) notes->text(4000);
  if (auto t = root.find("LevelTimer")) level.LevelTimer = static_cast<float>(t->numberIn(10, kMaxLevelTimerSeconds));
  level.spawnPoint = readPose(root.at("spawnPoint"));
  level.CameraPosition = readPose(root.at("CameraPosition"));
  if (auto p = root.find("introPath")) level.introPath = readIntroPath(*p);
  level.finishCameraTargetPosition = readPose(root.at("finishCameraTargetPosition"));

  readCheckpointsAndCoins(root, level.checkpoints, level.coins);

  const Node pieces = root.at("pieces");
  const std::size_t pieceCount = pieces.items(1, kMaxPieces);
  // File order is kept, so an index in level.pieces matches the index in an error path.
  for (std::size_t i = 0; i < pieceCount; ++i) level.pieces.push_back(readPiece(pieces[i]));

  const Node kills = root.at("killZones");
  // At least one is required, while cameraZones may be empty or absent.
  const std::size_t killCount = kills.items(1, kMaxZones);
  for (std::size_t i = 0; i < killCount; ++i) level.killZones.push_back(readZone(kills[i]));

  if (auto zones = root.find("cameraZones")) {
    const std::size_t n = zones->items(0, kMaxZones);
    for (std::size_t i = 0; i < n; ++i) {
      const Node z = (*zones)[i];
      // Lists the box fields along with the camera ones, since readBox leaves this check to its
      // caller.
      z.only({"position", "rotation", "size", "camAngle", "camDistance", "changeHeight", "changeDistance"});
      CameraZone zone;
      zone.box = readBox(z);
      zone.camAngle = static_cast<float>(z.at("camAngle").numberIn(0, 50));
      zone.camDistance = static_cast<float>(z.at("camDistance").numberIn(1, 60));
      // The two switches may be left out and then keep the defaults of CameraZone.
      if (auto v = z.find("changeHeight")) zone.changeHeight = v->boolean();
      if (auto v = z.find("changeDistance")) zone.changeDistance = v->boolean();
      level.cameraZones.push_back(zone);
    }
  }

  level.finish = readZone(root.at("finish"));
  if (auto g = root.find("gate")) level.gate = readGate(*g);
  if (auto m = root.find("medals")) level.medals = detail::readMedals(*m);
  return level;
}

}  // namespace

std::string_view pieceTypeName(PieceType type) { return ruleFor(type).name; }

std::optional<PieceType> pieceTypeFromName(std::string_view name) {
  // The match is exact, capitals included: "bankedturn" is not found.
  for (const PieceRule& r : kPieceRules)
    if (r.name == name) return r.type;
  return std::nullopt;
}

bool isRoutePiece(PieceType type) { return ruleFor(type).route; }

std::filesystem::path levelPath(const std::filesystem::path& assetsDir, std::string_view mode, int levelNumber) {
  char number[16];
  // Two digits are a minimum, not a limit: stunt level 7 is stunt_07.json and level 100 is
  // stunt_100.json.
  std::snprintf(number, sizeof number, "_%02d.json", levelNumber);
  return assetsDir / "levels" / (std::string(mode) + number);
}

std::filesystem::path stuntLevelPath(const std::filesystem::path& assetsDir, int levelNumber) {
  return levelPath(assetsDir, "stunt", levelNumber);
}

int levelFileCount(const std::filesystem::path& assetsDir, std::string_view mode) {
  // Counts up from level 1 and stops at the first number without a file. With 1, 2 and 4 present
  // the answer is 2, so the numbering must have no gaps.
  int count = 0;
  while (engine::core::assetFileExists(levelPath(assetsDir, mode, count + 1))) ++count;
  return count;
}

int stuntLevelCount(const std::filesystem::path& assetsDir) { return levelFileCount(assetsDir, "stunt"); }

LoadResult<LevelData> parseLevel(std::string_view jsonText, const std::string& fileName) {
  // A level that fails halfway is never handed out: the exception skips the assignment of the
  // value and only the error is set.
  return detail::parseWith<LevelData>(jsonText, fileName, readLevel);
}

LoadResult<LevelData> loadLevel(const std::filesystem::path& file) {
  // A file that cannot be read gives an error in the same result type, without readLevel being
  // called.
  return detail::loadWith<LevelData>(file, readLevel);
}

}  // namespace velmora::game::level
