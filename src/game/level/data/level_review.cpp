/*
 * Follows the drivable pieces of a parsed level as one route and works out whether a car can get
 * along it. build strings the route pieces into legs, each with its distance from the start, then
 * uses those legs to compute the speed each jump with a landing needs. describeCourse and
 * reviewLevel both begin with that Course: the first adds which pieces carry the checkpoints and
 * the finish, the second adds the problems it finds. Points are placed by locate, which tests them
 * against the legs through over, so checkpoints, lips and the finish compare by route distance. No
 * state is kept between calls.
 */
#include "game/level/data/level_review.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/constants.h"

namespace velmora::game::level {

namespace {

using engine::core::kGravity;
using engine::core::kKmhPerMetrePerSecond;
// Pieces that follow one another must meet within this (metres): closer than a wheel can feel.
constexpr float kJoinToleranceMetres = 0.6f;
// A kink sharper than this between two pieces throws the car; turns are made with bankedTurn.
constexpr float kMaxKinkDegrees = 20.0f;
// The car's centre is past the gap's far edge when its rear axle (1.3 m back) is: a little margin.
constexpr float kRearClearanceMetres = 1.5f;
// A jump should forgive: the take-off speeds that land on the track span at least this much.
constexpr float kJumpWindowKmh = 20.0f;
// Slower than this needed to clear a gap, and the jump is no jump; faster, and no car we sell
// reaches it on a short run-up.
constexpr float kMaxClearingSpeedKmh = 95.0f;
// A respawned car (2 x 1.5 x 4.2 m) must not touch a kill zone.
constexpr float kRespawnClearanceMetres = 1.5f;
constexpr float kMaxCoinHeightMetres = 6.0f;
// Straight-line distance in three dimensions, so a coin's height above its checkpoint counts too.
constexpr float kMaxCoinToCheckpointMetres = 30.0f;
// A car respawned at a standstill must reach a jump's speed before its lip. 3 m/s^2 is what the
// slowest cars manage on average from rest to 90 km/h, so any car passes the check's distances.
constexpr float kRunUpAccelerationMetresPerSecond2 = 3.0f;

// snprintf cuts off what does not fit in buf, so a huge value loses digits instead of overrunning
// it.
std::string fmt(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
  return buf;
}

std::string piecePath(int i) { return "/pieces/" + std::to_string(i); }

// The product applies roll first, then pitch, then yaw, the order level files are written for. A
// yaw of +90 takes +Z to +X; a positive pitch tips +Z downwards.
glm::quat rotationOf(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  return glm::normalize(glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                        glm::angleAxis(r.z, glm::vec3(0, 0, 1)));
}

// The unit heading of v seen from above. A vertical or zero vector has no heading and gives +Z,
// which avoids a division by zero.
glm::vec3 flat(glm::vec3 v) {
  v.y = 0;
  const float n = glm::length(v);
  return n > 1e-6f ? v / n : glm::vec3(0, 0, 1);
}

float horizontalDistance(glm::vec3 a, glm::vec3 b) {
  a.y = b.y = 0;
  return glm::distance(a, b);
}

// Compares headings only, so a climb does not count as a turn, and the result is 0 to 180 with no
// side. Rounding can push the dot product just past 1, where acos would give NaN; the clamp
// prevents that.
float angleBetweenDegrees(glm::vec3 a, glm::vec3 b) {
  return glm::degrees(std::acos(std::clamp(glm::dot(flat(a), flat(b)), -1.0f, 1.0f)));
}

bool isWedge(PieceType t) { return t == PieceType::Ramp || t == PieceType::Jump || t == PieceType::Steps; }

// Height of the driving surface above the piece's origin at local z (wedges rise along +Z).
float localSurface(const Piece& p, float z) {
  if (!isWedge(p.type)) return 0.0f;
  // Runs from 0 at the low end to 1 at the high end: with size.z 20 and size.y 4, z = 5 gives 15 /
  // 20 = 0.75 and a height of 3 m. The clamp holds the height at the end values beyond the piece,
  // and size.z must not be zero.
  const float t = std::clamp((z + p.size.z / 2) / p.size.z, 0.0f, 1.0f);
  return p.size.y * t;
}

// size.z is the arc length of the centre line, so radius = length / angle in radians: 31.4 m over
// 90 degrees gives about 20 m. turnDegrees must not be zero.
float turnRadius(const Piece& p) { return p.size.z / (std::abs(p.turnDegrees) * glm::pi<float>() / 180.0f); }

// A route piece as the car drives it.
struct Leg {
  int piece = 0;
  bool reversed = false;  // driven against the piece's own +Z
  glm::vec3 entry{0}, exit{0};
  glm::vec3 entryDir{0, 0, 1}, exitDir{0, 0, 1};
  // Metres along the centre line of a bend, or straight from end to end of another piece, slope
  // included.
  float length = 0;
  float start = 0;  // route distance at the entry
};

struct Ends {
  glm::vec3 a, b, dir;  // low/first end, high/far end, direction a -> b
};

// World positions of a piece's two ends before the driving direction is chosen. For a bend, dir is
// the heading at the far end, not that of the chord.
Ends endsOf(const Piece& p) {
  const glm::quat q = rotationOf(p.rotation);
  if (p.type == PieceType::BankedTurn) {
    const float s = p.turnDegrees > 0 ? 1.0f : -1.0f;
    const float th = std::abs(p.turnDegrees) * glm::pi<float>() / 180.0f;
    const float r = turnRadius(p);
    // The bend's centre lies r to the side at local x = s * r. For +90 degrees and r = 20 the exit
    // is at (20, 0, 20) and heads along +X; a negative turn mirrors this to -X.
    const glm::vec3 exitLocal{s * r * (1 - std::cos(th)), 0, r * std::sin(th)};
    return {p.position, p.position + q * exitLocal, q * glm::vec3(s * std::sin(th), 0, std::cos(th))};
  }
  const float half = p.size.z / 2;
  return {p.position + q * glm::vec3(0, localSurface(p, -half), -half),
          p.position + q * glm::vec3(0, localSurface(p, half), half), q * glm::vec3(0, 0, 1)};
}

struct SurfacePoint {
  float heightAbove = 0;   // of the queried point over the driving surface
  float along = 0;         // distance from the leg's entry
  glm::vec3 dir{0, 0, 1};  // travel direction there
};

// Whether `world` lies over the leg's footprint (shrunk by `inset` at the sides) and where.
std::optional<SurfacePoint> over(const Piece& p, const Leg& leg, glm::vec3 world, float inset) {
  const glm::quat q = rotationOf(p.rotation);
  // Undoing the piece's rotation lets the footprint be tested along its own axes, whatever way it
  // is turned.
  const glm::vec3 local = glm::inverse(q) * (world - p.position);
  const float halfWidth = p.size.x / 2 - inset;
  SurfacePoint out;
  if (p.type == PieceType::BankedTurn) {
    const float s = p.turnDegrees > 0 ? 1.0f : -1.0f;
    const float th = std::abs(p.turnDegrees) * glm::pi<float>() / 180.0f;
    const float r = turnRadius(p);
    // Position relative to the bend's centre. Flipping x by -s makes phi 0 at the entry and
    // growing along the drive for left and right turns alike: with r = 20, a point halfway round a
    // right 90 degree bend has v = (-14.1, 14.1), phi = 45 degrees and along = 15.7 m.
    const glm::vec2 v{local.x - s * r, local.z};
    const float phi = std::atan2(v.y, -s * v.x);
    // The distance from the centre line is the difference between the point's radius and r. The
    // small slack in phi keeps points exactly at the entry or exit from being lost to rounding.
    if (std::abs(glm::length(v) - r) > halfWidth || phi < -0.01f || phi > th + 0.01f) return std::nullopt;
    out.heightAbove = local.y;
    out.along = phi * r;
    out.dir = q * glm::vec3(s * std::sin(phi), 0, std::cos(phi));
    return out;
  }
  const float half = p.size.z / 2;
  // The 5 cm of slack at the ends lets a point on the seam between two pieces still find one.
  if (std::abs(local.x) > halfWidth || std::abs(local.z) > half + 0.05f) return std::nullopt;
  const glm::vec3 surface = p.position + q * glm::vec3(local.x, localSurface(p, local.z), local.z);
  out.heightAbove = world.y - surface.y;
  // A reversed leg is entered at the +Z end, so distance counts down from there: on a 20 m piece,
  // local z = 6 is 16 m along when driven forwards and 4 m when reversed.
  out.along = leg.reversed ? half - local.z : local.z + half;
  out.dir = q * glm::vec3(0, 0, leg.reversed ? -1.0f : 1.0f);
  return out;
}

// The point is turned into the box's own axes, and margin widens the box on each of its six sides.
// Points exactly on the border count as inside.
bool inside(const Box& b, glm::vec3 world, float margin) {
  const glm::vec3 local = glm::inverse(rotationOf(b.rotation)) * (world - b.position);
  return std::abs(local.x) <= b.size.x / 2 + margin && std::abs(local.y) <= b.size.y / 2 + margin &&
         std::abs(local.z) <= b.size.z / 2 + margin;
}

// Samples straight down every half metre, starting 1 m below p. A zone must be thicker than that
// step, measured vertically, to be sure of being hit.
bool killZoneBelow(const LevelData& level, glm::vec3 p) {
  // Anything that falls off lands in a kill zone within this drop.
  for (float d = 1.0f; d <= 80.0f; d += 0.5f)
    for (const Box& k : level.killZones)
      if (inside(k, p - glm::vec3(0, d, 0), 0)) return true;
  return false;
}

// Horizontal distance flown until the car is dropMetres below the lip; a negative drop means a
// higher landing. It is the larger root of a * x * x - t * x - drop = 0, so at 45 degrees with no
// drop it is v * v / kGravity. If the arc never reaches a higher landing, the root is held at zero
// and the result is the distance to the top of the arc.
float flightDistance(float slopeDegrees, float speedKmh, float dropMetres) {
  const float th = slopeDegrees * glm::pi<float>() / 180.0f;
  const float v = speedKmh / kKmhPerMetrePerSecond;
  const float a = kGravity / (2 * v * v * std::cos(th) * std::cos(th));
  const float t = std::tan(th);
  return (t + std::sqrt(std::max(0.0f, t * t + 4 * a * dropMetres))) / (2 * a);
}

struct Course {
  std::vector<Leg> legs;
  std::vector<LevelProblem> problems;
  CourseFacts facts;
};

// Route distance of each jump's lip and the speed it needs.
std::vector<std::pair<float, float>> lips(const LevelData& level, const Course& c) {
  std::vector<std::pair<float, float>> out;
  // build stores jump facts in leg order, so the nth jump leg matches the nth entry. A jump that
  // ends the route has no landing and no entry, hence the bound on j.
  std::size_t j = 0;
  for (const Leg& leg : c.legs)
    if (level.pieces[static_cast<std::size_t>(leg.piece)].type == PieceType::Jump && j < c.facts.jumps.size())
      out.emplace_back(leg.start + leg.length, c.facts.jumps[j++].minSpeedKmh);
  return out;
}

struct Located {
  // Stays -1 when the point is over no leg within the height limits; the other fields then mean
  // nothing.
  int leg = -1;
  SurfacePoint at;
  float routeDistance = 0;
};

// The first matching leg in driving order wins, so a point on a seam belongs to the earlier piece.
// Where the route crosses above itself, the height limits tell the levels apart. A negative
// minHeight accepts points slightly under the surface.
Located locate(const LevelData& level, const Course& c, glm::vec3 p, float minHeight, float maxHeight) {
  for (std::size_t i = 0; i < c.legs.size(); ++i) {
    const Leg& leg = c.legs[i];
    auto hit = over(level.pieces[static_cast<std::size_t>(leg.piece)], leg, p, 0.0f);
    if (hit && hit->heightAbove >= minHeight && hit->heightAbove <= maxHeight)
      return {static_cast<int>(i), *hit, leg.start + hit->along};
  }
  return {};
}

// Over the track or over the gap of a jump, seen from above.
bool overTrack(const LevelData& level, const Course& c, glm::vec3 p, float inset) {
  for (std::size_t i = 0; i < c.legs.size(); ++i) {
    const Leg& leg = c.legs[i];
    const Piece& piece = level.pieces[static_cast<std::size_t>(leg.piece)];
    if (over(piece, leg, p, inset)) return true;
    // The gap is a strip as wide as the jump, from its lip to the entry of the next leg. Height
    // plays no part here.
    if (piece.type == PieceType::Jump && i + 1 < c.legs.size()) {
      const glm::vec3 from = leg.exit, to = c.legs[i + 1].entry;
      const glm::vec3 axis = flat(to - from);
      const glm::vec3 side{axis.z, 0, -axis.x};
      glm::vec3 d = p - from;
      d.y = 0;
      const float along = glm::dot(d, axis);
      if (along >= 0 && along <= horizontalDistance(from, to) &&
          std::abs(glm::dot(d, side)) <= piece.size.x / 2 - inset)
        return true;
    }
  }
  return false;
}

Course build(const LevelData& level) {
  Course c;
  auto problem = [&](std::string path, std::string expected) {
    c.problems.push_back({std::move(path), std::move(expected)});
  };

  // The route: route pieces in file order, each driven from the end nearer the previous exit.
  float distance = 0;
  for (std::size_t i = 0; i < level.pieces.size(); ++i) {
    const Piece& p = level.pieces[i];
    if (!isRoutePiece(p.type)) continue;
    const Ends e = endsOf(p);
    // The first piece has no previous exit, so the spawn point decides its direction: a spawn 3 m
    // from the +Z end of a 20 m road makes the route run towards -Z.
    const glm::vec3 from = c.legs.empty() ? level.spawnPoint.position : c.legs.back().exit;
    Leg leg;
    leg.piece = static_cast<int>(i);
    // A bend is always driven from its position, because that is where its arc is defined to
    // begin. On a tie a piece keeps its own +Z direction.
    leg.reversed = p.type != PieceType::BankedTurn && glm::distance(from, e.b) < glm::distance(from, e.a);
    leg.entry = leg.reversed ? e.b : e.a;
    leg.exit = leg.reversed ? e.a : e.b;
    leg.entryDir =
        leg.reversed ? -(rotationOf(p.rotation) * glm::vec3(0, 0, 1)) : rotationOf(p.rotation) * glm::vec3(0, 0, 1);
    leg.exitDir = leg.reversed ? -e.dir : e.dir;
    // The straight line between a bend's ends would be too short: 28.3 m instead of 31.4 m for 90
    // degrees at a 20 m radius.
    leg.length = p.type == PieceType::BankedTurn ? p.size.z : glm::distance(e.a, e.b);
    if (p.type == PieceType::Jump && leg.reversed)
      problem(piecePath(leg.piece), "expected the route to climb the jump towards its lip");

    if (!c.legs.empty()) {
      const Leg& prev = c.legs.back();
      const Piece& pp = level.pieces[static_cast<std::size_t>(prev.piece)];
      if (pp.type == PieceType::Jump) {
        const float gap = horizontalDistance(prev.exit, leg.entry);
        // The gap is part of the route distance: a lip at 50 m with a 12 m gap puts the start of
        // the landing at 62 m. It is measured level, since the landing may be higher or lower than
        // the lip.
        distance += gap;
        if (std::abs(gap - pp.gapMetres) > 1.0f)
          problem(piecePath(leg.piece), "expected to start " + fmt(pp.gapMetres) + " m past the lip of " +
                                            piecePath(prev.piece) + " (its gapMetres), found " + fmt(gap) + " m");
      } else {
        // Includes height, so a step up or down between two pieces is reported like a gap.
        const float d = glm::distance(prev.exit, leg.entry);
        if (d > kJoinToleranceMetres)
          problem(piecePath(leg.piece),
                  "expected to start where " + piecePath(prev.piece) + " ends, found " + fmt(d) + " m away");
      }
      const float kink = angleBetweenDegrees(prev.exitDir, leg.entryDir);
      if (kink > kMaxKinkDegrees)
        problem(piecePath(leg.piece), "expected to carry on the heading of " + piecePath(prev.piece) + " within " +
                                          fmt(kMaxKinkDegrees) + " degrees, turns " + fmt(kink));
    }
    // Must come after the gap is added and before this leg's own length, or the distances given by
    // locate and lips would shift.
    leg.start = distance;
    distance += leg.length;
    c.legs.push_back(leg);
  }
  c.facts.routeLengthMetres = distance;
  if (c.legs.empty()) {
    problem("/pieces", "expected at least one piece to drive on");
    return c;
  }
  if (level.pieces[static_cast<std::size_t>(c.legs.back().piece)].type == PieceType::Jump)
    problem(piecePath(c.legs.back().piece), "expected a landing after the last jump");

  // Jumps: how fast the car must leave the lip, and how much track there is to land on.
  for (std::size_t i = 0; i + 1 < c.legs.size(); ++i) {
    const Piece& p = level.pieces[static_cast<std::size_t>(c.legs[i].piece)];
    if (p.type != PieceType::Jump) continue;
    const Leg& lip = c.legs[i];
    const Leg& landing = c.legs[i + 1];
    JumpFacts j;
    j.piece = lip.piece;
    j.gapMetres = horizontalDistance(lip.exit, landing.entry);
    const float slope = glm::degrees(std::atan2(p.size.y, p.size.z));
    // Positive when the landing lies below the lip, as both flight formulas expect.
    const float drop = lip.exit.y - landing.entry.y;
    j.minSpeedKmh = clearingSpeedKmh(slope, j.gapMetres + kRearClearanceMetres, drop);
    // Room to land runs on through the next jump, whose approach can still be driven on, and ends
    // at its lip.
    for (std::size_t k = i + 1; k < c.legs.size(); ++k) {
      const Piece& next = level.pieces[static_cast<std::size_t>(c.legs[k].piece)];
      j.landingRoomMetres += c.legs[k].length;
      if (next.type == PieceType::Jump) break;
    }
    if (j.minSpeedKmh > kMaxClearingSpeedKmh)
      problem(piecePath(lip.piece), "expected a jump that a car clears at " + fmt(kMaxClearingSpeedKmh) +
                                        " km/h or less, needs " + fmt(std::min(j.minSpeedKmh, 999.0f)) + " km/h");
    else {
      // How far past the landing's entry the car comes down at the top of the speed window: if 60
      // km/h clears the gap, the flight at 80 km/h must still end on the track.
      const float overshoot = flightDistance(slope, j.minSpeedKmh + kJumpWindowKmh, drop) - j.gapMetres;
      if (overshoot > j.landingRoomMetres)
        problem(piecePath(landing.piece), "expected room to land from " + piecePath(lip.piece) + " at " +
                                              fmt(j.minSpeedKmh + kJumpWindowKmh) + " km/h: " + fmt(overshoot) +
                                              " m, found " + fmt(j.landingRoomMetres) + " m");
    }
    c.facts.jumps.push_back(j);
  }
  return c;
}

}  // namespace

// Without gravity the car would pass rise metres above the landing point; the speed is the one at
// which it falls just that far on the way. It undoes flightDistance: 45 degrees, 20 m and no drop
// give v * v = 20 * kGravity, which flies 20 m again.
float clearingSpeedKmh(float slopeDegrees, float distanceMetres, float dropMetres) {
  const float th = slopeDegrees * glm::pi<float>() / 180.0f;
  const float rise = distanceMetres * std::tan(th) + dropMetres;
  // The landing is on or above the line of the ramp, so no speed reaches it. The huge value fails
  // the speed limit in build, which prints it as 999.
  if (rise <= 0.0f) return 1e9f;
  const float v2 = kGravity * distanceMetres * distanceMetres / (2 * std::cos(th) * std::cos(th) * rise);
  return std::sqrt(v2) * kKmhPerMetrePerSecond;
}

// checkpointPiece gets one entry per checkpoint in the same order, with -1 for one off the track.
// The height limits match those in reviewLevel, so both place a point on the same piece; change
// them together.
CourseFacts describeCourse(const LevelData& level) {
  Course c = build(level);
  for (const Pose& cp : level.checkpoints) {
    const Located at = locate(level, c, cp.position, -0.3f, 3.0f);
    c.facts.checkpointPiece.push_back(at.leg < 0 ? -1 : c.legs[static_cast<std::size_t>(at.leg)].piece);
  }
  const Located fin = locate(level, c, level.finish.position, -1.0f, 6.0f);
  c.facts.finishPiece = fin.leg < 0 ? -1 : c.legs[static_cast<std::size_t>(fin.leg)].piece;
  return c.facts;
}

std::vector<LevelProblem> reviewLevel(const LevelData& level) {
  Course c = build(level);
  auto problem = [&](std::string path, std::string expected) {
    c.problems.push_back({std::move(path), std::move(expected)});
  };
  // The later checks measure against the route, so without one they would only repeat that it is
  // missing.
  if (c.legs.empty()) return c.problems;

  // A respawned or freshly spawned car stands on the track, facing along it.
  auto standing = [&](const Pose& pose, const std::string& path) -> Located {
    // Returns the place found even when the heading or a kill zone is wrong, so the order and
    // run-up checks still apply to that checkpoint.
    const Located at = locate(level, c, pose.position, -0.3f, 3.0f);
    if (at.leg < 0) {
      problem(path, "expected a point on the track, at most 3 m above a piece you drive on");
      return at;
    }
    const glm::vec3 facing = rotationOf(pose.rotation) * glm::vec3(0, 0, 1);
    const float off = angleBetweenDegrees(facing, at.at.dir);
    if (off > 30.0f)
      problem(path + "/rotation",
              "expected to face along the track within 30 degrees, faces " + fmt(off) + " degrees off");
    for (std::size_t k = 0; k < level.killZones.size(); ++k)
      if (inside(level.killZones[k], pose.position, kRespawnClearanceMetres))
        problem(path, "expected a point clear of kill zone /killZones/" + std::to_string(k));
    return at;
  };

  // With the spawn 20 m along the route, the first checkpoint must lie beyond 5 m.
  const Located spawn = standing(level.spawnPoint, "/spawnPoint");
  float lastDistance =
      spawn.leg < 0 ? 0.0f : spawn.routeDistance - 15.0f;  // the first checkpoint may sit just behind the car
  for (std::size_t i = 0; i < level.checkpoints.size(); ++i) {
    const std::string path = "/checkpoints/" + std::to_string(i);
    const Located at = standing(level.checkpoints[i], path);
    // A checkpoint off the track has no route distance, so it leaves lastDistance alone for the
    // next one.
    if (at.leg < 0) continue;
    if (at.routeDistance <= lastDistance)
      problem(path, "expected a checkpoint further along the route than the one before (" + fmt(at.routeDistance) +
                        " m along, not past " + fmt(lastDistance) + " m)");
    // Keeps the furthest point reached: with checkpoints at 100, 60 and 80 m, both 60 and 80 are
    // reported.
    lastDistance = std::max(lastDistance, at.routeDistance);
    for (const auto& [lip, speedKmh] : lips(level, c)) {
      // Lips come in route order, so the first one not behind the checkpoint is the next jump, and
      // the loop ends after it.
      if (lip < at.routeDistance) continue;
      const float v = speedKmh / kKmhPerMetrePerSecond;
      // Distance to reach v from rest is v * v / (2 * a): 90 km/h is 25 m/s, so 625 / 6 = about
      // 104 m.
      const float need = v * v / (2 * kRunUpAccelerationMetresPerSecond2);
      if (lip - at.routeDistance < need)
        problem(path, "expected a run-up of " + fmt(need) + " m to the next jump (it needs " + fmt(speedKmh) +
                          " km/h), found " + fmt(lip - at.routeDistance) + " m");
      break;
    }
  }

  const Located fin = locate(level, c, level.finish.position, -1.0f, 6.0f);
  if (fin.leg < 0)
    problem("/finish/position", "expected the finish over a piece you drive on, at most 6 m above it");
  else if (fin.routeDistance <= lastDistance)
    problem("/finish/position", "expected the finish past the last checkpoint");
  for (std::size_t k = 0; k < level.killZones.size(); ++k)
    if (inside(level.killZones[k], level.finish.position, 0))
      problem("/finish/position", "expected the finish outside /killZones/" + std::to_string(k));

  // The computer driver steers straight from checkpoint to checkpoint: that line must stay on the track.
  std::vector<glm::vec3> line;
  for (const Pose& cp : level.checkpoints) line.push_back(cp.position);
  line.push_back(level.finish.position);
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    const float length = horizontalDistance(line[i], line[i + 1]);
    for (float s = 0; s <= length; s += 1.0f) {
      // Two points at the same place give a single sample, and the test on length avoids dividing
      // by zero.
      const glm::vec3 p = glm::mix(line[i], line[i + 1], length > 0 ? s / length : 0.0f);
      // Half the car's width beside the line must be clear of walls and obstacles.
      int blocker = -1;
      for (std::size_t k = 0; k < level.pieces.size() && blocker < 0; ++k) {
        const Piece& b = level.pieces[k];
        if (isRoutePiece(b.type)) continue;
        // A wall's position is the centre of its base, so the box centre is raised half its height
        // along the piece's own up axis.
        Box box{b.position + rotationOf(b.rotation) * glm::vec3(0, b.size.y / 2, 0), b.rotation, b.size};
        glm::vec3 probe = p;
        // Moving the probe into the box's height range makes the test one of sideways distance: an
        // upright wall blocks the line however high the line passes.
        probe.y = std::clamp(probe.y, box.position.y - b.size.y / 2, box.position.y + b.size.y / 2);
        if (inside(box, probe, 1.1f)) blocker = static_cast<int>(k);
      }
      if (blocker >= 0) {
        problem("/checkpoints/" + std::to_string(i),
                "expected the straight line to the next checkpoint to pass clear of " + piecePath(blocker) +
                    ", runs into it " + fmt(s) + " m along");
        // One report per stretch is enough; later samples would mostly repeat it.
        break;
      }
      if (!overTrack(level, c, p, 0.5f)) {
        problem("/checkpoints/" + std::to_string(i), "expected the straight line to the next " +
                                                         std::string(i + 2 == line.size() ? "finish" : "checkpoint") +
                                                         " to stay over the track, leaves it " + fmt(s) + " m along");
        break;
      }
    }
  }

  for (std::size_t i = 0; i < level.coins.size(); ++i) {
    const Coin& coin = level.coins[i];
    const std::string path = "/coins/" + std::to_string(i);
    // coin.number must be a valid index into checkpoints; it is used here without a check.
    const glm::vec3 cp = level.checkpoints[static_cast<std::size_t>(coin.number)].position;
    if (glm::distance(coin.position, cp) > kMaxCoinToCheckpointMetres)
      problem(path + "/number", "expected a checkpoint within " + fmt(kMaxCoinToCheckpointMetres) +
                                    " m of the coin, found " + fmt(glm::distance(coin.position, cp)) + " m");
    const Located at = locate(level, c, coin.position, -0.5f, kMaxCoinHeightMetres);
    // A coin over a jump's gap is above no leg, so locate finds nothing there and overTrack
    // decides.
    if (at.leg < 0 && !overTrack(level, c, coin.position, 0.0f))
      problem(path + "/position", "expected a coin over the track, at most 6 m above it");
    for (std::size_t k = 0; k < level.killZones.size(); ++k)
      if (inside(level.killZones[k], coin.position, 0.5f))
        problem(path + "/position", "expected a coin clear of /killZones/" + std::to_string(k));
  }

  // Every fall ends in a kill zone: under each piece and under each gap.
  for (std::size_t i = 0; i < c.legs.size(); ++i) {
    const Leg& leg = c.legs[i];
    const glm::vec3 mid = (leg.entry + leg.exit) * 0.5f;
    if (!killZoneBelow(level, mid)) problem(piecePath(leg.piece), "expected a kill zone below it");
    // A jump at the end of the route has no gap to test, and build has already reported its
    // missing landing.
    if (level.pieces[static_cast<std::size_t>(leg.piece)].type == PieceType::Jump && i + 1 < c.legs.size() &&
        !killZoneBelow(level, (leg.exit + c.legs[i + 1].entry) * 0.5f))
      problem(piecePath(leg.piece), "expected a kill zone below the gap after it");
  }
  return c.problems;
}

}  // namespace velmora::game::level
