// Writes the race levels assets/levels/race_01.json .. race_10.json from the courses below. Each
// course is a chain of track pieces (straights, banked turns, climbs, descents, jumps) from a
// standing grid facing +Z to the finish line; the tool lays the pieces out, then derives what
// the race needs along them: the grid, the player's checkpoints and coins, one waypoint path per
// opponent in its own lane, brake zones before the sharp turns, the hazard zones below the track
// and the finish. The files are committed; run it after changing a course:
//   velmora_make_race_levels assets/levels
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/constants.h"

namespace {

using velmora::engine::core::kGravity;
using velmora::engine::core::kKmhPerMetrePerSecond;

using json = nlohmann::ordered_json;

constexpr double kPi = 3.14159265358979323846;
constexpr float kWidth = 18.0f;       // room for a grid of two and lanes for five
constexpr float kBaseHeight = 20.0f;  // the lowest deck; everything else climbs from here
constexpr float kGridRowMetres = 9.0f;
constexpr float kStartStraightBehind = 40.0f;  // road behind the front row for the grid
// Lanes the opponents keep, left and right of the centre line: 1.3 m between two cars side by side.
constexpr float kLanes[5] = {-3.2f, 3.2f, -6.4f, 6.4f, 0.0f};
constexpr float kWaypointSpacing = 10.0f;
constexpr float kStraightCheckpointSpacing = 30.0f;
constexpr float kTurnCheckpointSpacing = 10.0f;
// Cornering the drivers plan for: well inside what the tyres hold, so the outer lane is safe too.
constexpr float kCornerGrip = 6.5f;      // m/s^2 sideways
constexpr float kBrakeApproach = 20.0f;  // metres of straight before a turn inside its turn's zone
// Braking the zones before a turn plan for, and the fastest car they slow: the autopilot's
// race speed (RaceModeIGM::kAutopilotKmh); the opponents are slower still.
constexpr float kPlannedBraking = 6.5f;  // m/s^2
constexpr float kFastestKmh = 125.0f;
// Steps of the zones before a turn: each ends this far before the next begins, so a car leaves one
// (the longest car with room) before it enters the next: a zone's exit clears the driver's limit.
constexpr float kZoneGap = 7.0f;
constexpr float kBarrierInset = 15.0f;  // metres of open edge at each end of a straight

enum class Kind { Straight, Turn, Climb, Descent, Jump };

struct Seg {
  Kind kind;
  float a = 0, b = 0,
        c = 0;  // straight: length; turn: degrees, radius, bank; climb/descent: rise, length; jump: lip, length, gap
};
Seg S(float length) { return {Kind::Straight, length}; }
Seg T(float degrees, float radius, float bank = 8) { return {Kind::Turn, degrees, radius, bank}; }
Seg U(float rise, float length) { return {Kind::Climb, rise, length}; }
Seg D(float rise, float length) { return {Kind::Descent, rise, length}; }
Seg J(float lip, float length, float gap) { return {Kind::Jump, lip, length, gap}; }

struct Opponent {
  int car;
  float maxSpeedKmh;
};

struct Course {
  const char* name;
  const char* notes;
  std::vector<Opponent> opponents;
  std::vector<Seg> segs;
  const char* road;  // colours
  const char* turn;
  const char* climb;
};

// A point of the centre line: where it is, which way it heads, and whether a car can stand there.
struct Sample {
  glm::vec3 pos;
  float heading;  // degrees, 0 = +Z, + turns right
  bool solid;     // on a flat piece (not over a gap, a ramp or a jump)
  bool turn;
};

// Headings as the level files take them: -180 to 180.
float wrapDegrees(float d) {
  while (d > 180.0f) d -= 360.0f;
  while (d <= -180.0f) d += 360.0f;
  return d;
}

glm::vec3 dirOf(float headingDeg) {
  const double h = headingDeg * kPi / 180.0;
  return {static_cast<float>(std::sin(h)), 0.0f, static_cast<float>(std::cos(h))};
}
glm::vec3 rightOf(float headingDeg) { return dirOf(headingDeg + 90.0f); }

double r2(double v) { return std::round(v * 100.0) / 100.0 + 0.0; }
json vec(glm::vec3 v) { return json::array({r2(v.x), r2(v.y), r2(v.z)}); }
json pose(glm::vec3 p, float heading, float pitch = 0) {
  return {{"position", vec(p)}, {"rotation", vec({pitch, heading, 0})}};
}
json box(glm::vec3 p, float heading, glm::vec3 size) {
  return {{"position", vec(p)}, {"rotation", vec({0, heading, 0})}, {"size", vec(size)}};
}

struct Layout {
  json pieces = json::array();
  std::vector<Sample> line;
  json brakeZones = json::array();
  glm::vec3 lo{std::numeric_limits<float>::max()}, hi{std::numeric_limits<float>::lowest()};
  float length = 0;
};

void grow(Layout& l, glm::vec3 p) {
  l.lo = glm::min(l.lo, p);
  l.hi = glm::max(l.hi, p);
}

void sampleStraight(Layout& l, glm::vec3 from, float heading, float length, float rise, bool solid) {
  const int n = std::max(1, static_cast<int>(std::ceil(length / 2.0f)));
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n);
    l.line.push_back({from + dirOf(heading) * (length * t) + glm::vec3(0, rise * t, 0), heading, solid, false});
  }
}

// The brake zone of a turn: its approach and its arc, boxed in the frame of the entry heading.
void brakeZone(Layout& l, glm::vec3 entry, float heading, float degrees, float radius, float bank,
               float straightBefore) {
  const float side = degrees > 0 ? 1.0f : -1.0f;
  const float sweep = std::abs(degrees) * static_cast<float>(kPi) / 180.0f;
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  auto add = [&](glm::vec2 p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  };
  const float half = kWidth / 2 + 1.5f;
  add({-half, -kBrakeApproach});
  add({half, -kBrakeApproach});
  for (int i = 0; i <= 16; ++i) {
    const float phi = sweep * static_cast<float>(i) / 16.0f;
    const glm::vec2 c{side * radius * (1 - std::cos(phi)), radius * std::sin(phi)};
    const glm::vec2 out{-side * std::cos(phi), std::sin(phi)};
    add(c + out * half);
    add(c - out * half);
  }
  const glm::vec2 mid = (lo + hi) * 0.5f, size = hi - lo;
  const glm::vec3 centre = entry + rightOf(heading) * mid.x + dirOf(heading) * mid.y + glm::vec3(0, 1.5f, 0);
  // The inner lane is the tightest line an opponent keeps; banking lets it carry a little more.
  const float inner = std::max(8.0f, radius - 6.4f);
  const float grip = kCornerGrip + kGravity * std::sin(bank * static_cast<float>(kPi) / 180.0f);
  const float kmh = std::clamp(std::sqrt(grip * inner) * kKmhPerMetrePerSecond, 35.0f, 120.0f);
  json z = box(centre, heading, {size.x, 6.0f, size.y});
  z["targetSpeedKmh"] = std::round(kmh);
  l.brakeZones.push_back(z);
  // Before it, on the straight: steps of falling speed, each what braking from it reaches by the
  // next step, until the fastest car needs no slowing.
  float from = kBrakeApproach + kZoneGap;
  const float vTurn = kmh / kKmhPerMetrePerSecond;
  for (float band : {25.0f, 35.0f, 50.0f}) {
    const float to = from + band;
    if (to > straightBefore - 5.0f) break;
    const float v = std::sqrt(vTurn * vTurn + 2.0f * kPlannedBraking * (from - kZoneGap)) * kKmhPerMetrePerSecond;
    if (v >= kFastestKmh) break;
    const glm::vec3 c = entry - dirOf(heading) * ((from + to) / 2) + glm::vec3(0, 1.5f, 0);
    json step = box(c, heading, {kWidth + 3.0f, 14.0f, band});
    step["targetSpeedKmh"] = std::round(v);
    l.brakeZones.push_back(step);
    from = to + kZoneGap;
  }
}

Layout lay(const Course& c) {
  Layout l;
  glm::vec3 pos{0, kBaseHeight, -kStartStraightBehind};
  float heading = 0;
  float straightBefore = 0;  // the run-up without turns just before the piece being laid
  for (const Seg& s : c.segs) {
    const glm::vec3 d = dirOf(heading);
    switch (s.kind) {
      case Kind::Straight: {
        l.pieces.push_back({{"type", "road"},
                            {"position", vec(pos + d * (s.a / 2))},
                            {"rotation", vec({0, heading, 0})},
                            {"size", vec({kWidth, 1.0f, s.a})},
                            {"color", c.road}});
        // Low barriers along both edges keep a car that runs wide on the road; they start and end
        // short of the straight's ends, so a car that runs wide out of a turn meets their side,
        // never their blunt end.
        if (s.a > 2 * kBarrierInset + 10.0f) {
          for (float sideSign : {-1.0f, 1.0f}) {
            l.pieces.push_back(
                {{"type", "wall"},
                 {"position", vec(pos + d * (s.a / 2) + rightOf(heading) * (sideSign * (kWidth / 2 - 0.3f)))},
                 {"rotation", vec({0, heading, 0})},
                 {"size", vec({0.5f, 0.7f, s.a - 2 * kBarrierInset})},
                 {"color", "#D9D9D9"}});
          }
        }
        sampleStraight(l, pos, heading, s.a, 0, true);
        pos += d * s.a;
        l.length += s.a;
        straightBefore += s.a;
        continue;
      }
      case Kind::Turn: {
        const float arc = s.b * std::abs(s.a) * static_cast<float>(kPi) / 180.0f;
        l.pieces.push_back({{"type", "bankedTurn"},
                            {"position", vec(pos)},
                            {"rotation", vec({0, heading, 0})},
                            {"size", vec({kWidth, 1.0f, arc})},
                            {"color", c.turn},
                            {"turnDegrees", s.a},
                            {"bankDegrees", s.c}});
        brakeZone(l, pos, heading, s.a, s.b, s.c, straightBefore);
        const float side = s.a > 0 ? 1.0f : -1.0f;
        const int n = std::max(4, static_cast<int>(std::ceil(arc / 2.0f)));
        const float sweep = std::abs(s.a) * static_cast<float>(kPi) / 180.0f;
        for (int i = 0; i < n; ++i) {
          const float phi = sweep * static_cast<float>(i) / static_cast<float>(n);
          const glm::vec3 local = rightOf(heading) * (side * s.b * (1 - std::cos(phi))) + d * (s.b * std::sin(phi));
          l.line.push_back({pos + local, wrapDegrees(heading + side * glm::degrees(phi)), true, true});
        }
        pos += rightOf(heading) * (side * s.b * (1 - std::cos(sweep))) + d * (s.b * std::sin(sweep));
        heading = wrapDegrees(heading + s.a);
        l.length += arc;
        break;
      }
      case Kind::Climb:
      case Kind::Descent: {
        const bool up = s.kind == Kind::Climb;
        const glm::vec3 base = pos + d * (s.b / 2) - glm::vec3(0, up ? 0 : s.a, 0);
        l.pieces.push_back({{"type", "ramp"},
                            {"position", vec(base)},
                            {"rotation", vec({0, up ? heading : wrapDegrees(heading + 180), 0})},
                            {"size", vec({kWidth, s.a, s.b})},
                            {"color", c.climb}});
        sampleStraight(l, pos, heading, s.b, up ? s.a : -s.a, false);
        pos += d * s.b + glm::vec3(0, up ? s.a : -s.a, 0);
        l.length += s.b;
        straightBefore += s.b;
        continue;
      }
      case Kind::Jump: {
        l.pieces.push_back({{"type", "jump"},
                            {"position", vec(pos + d * (s.b / 2))},
                            {"rotation", vec({0, heading, 0})},
                            {"size", vec({kWidth, s.a, s.b})},
                            {"color", c.climb},
                            {"gapMetres", s.c}});
        sampleStraight(l, pos, heading, s.b + s.c, 0, false);
        pos += d * (s.b + s.c);
        l.length += s.b + s.c;
        straightBefore += s.b + s.c;
        continue;
      }
    }
    straightBefore = 0;
  }
  l.line.push_back({pos, heading, true, false});
  for (const Sample& s : l.line) grow(l, s.pos);
  // A course must never run into itself: two stretches far apart along it stay a road apart.
  for (std::size_t i = 0; i < l.line.size(); i += 3)
    for (std::size_t j = i + 60; j < l.line.size(); j += 3) {
      const glm::vec3 a = l.line[i].pos, b = l.line[j].pos;
      if (glm::length(glm::vec2(a.x - b.x, a.z - b.z)) < kWidth + 6.0f && std::abs(a.y - b.y) < 8.0f)
        std::fprintf(stderr, "%s: the course runs into itself near (%.0f, %.0f)\n", c.name, a.x, a.z);
    }
  return l;
}

// Driving time of the opponents' fastest over the course, for the time limit.
float limitSeconds(const Course& c, const Layout& l) {
  float slowest = 1000;
  for (const Opponent& o : c.opponents) slowest = std::min(slowest, o.maxSpeedKmh);
  if (c.opponents.empty()) slowest = 90;
  const float average = slowest / kKmhPerMetrePerSecond * 0.7f;
  return std::ceil((l.length / average * 1.6f + 15.0f) / 5.0f) * 5.0f;
}

json build(const Course& c) {
  const Layout l = lay(c);
  const int n = static_cast<int>(c.opponents.size());
  json level;
  level["name"] = c.name;
  level["notes"] = c.notes;
  level["LevelTimer"] = limitSeconds(c, l);

  // The grid: the opponents two abreast in their lanes from the front row back, the player behind them.
  const float surface = kBaseHeight + 0.6f;
  json grid = json::array();
  const int playerRow = (n + 1) / 2;
  grid.push_back(pose({0, surface, -kGridRowMetres * static_cast<float>(playerRow) + 0.0f}, 0));
  for (int k = 0; k < n; ++k)
    grid.push_back(pose({kLanes[k], surface, -kGridRowMetres * static_cast<float>(k / 2)}, 0));
  // The front row stands at z 0, the start straight reaches back behind the last row.
  level["spawnPoint"] = grid;
  level["totalAICars"] = n;
  json opponents = json::array();
  for (const Opponent& o : c.opponents)
    opponents.push_back({{"car", o.car}, {"maxSpeedKmh", o.maxSpeedKmh}, {"passRadiusMetres", 6}});
  level["opponents"] = opponents;

  // One path per opponent in its own lane, from its grid place to the run-off after the line.
  const Sample& end = l.line.back();
  json paths = json::array();
  for (int k = 0; k < n; ++k) {
    json path = json::array();
    float since = kWaypointSpacing;
    glm::vec3 last = l.line.front().pos;
    for (const Sample& s : l.line) {
      since += glm::length(s.pos - last);
      last = s.pos;
      if (s.pos.z < 5.0f && s.heading == 0.0f && s.pos.x == 0.0f) continue;  // behind the front row
      if (since < kWaypointSpacing) continue;
      since = 0;
      path.push_back(vec(s.pos + rightOf(s.heading) * kLanes[k]));
    }
    for (float ahead : {10.0f, 25.0f, 45.0f})
      path.push_back(vec(end.pos + dirOf(end.heading) * ahead + rightOf(end.heading) * kLanes[k]));
    paths.push_back(path);
  }
  level["waypoints"] = paths;

  // Checkpoints: the player's spawn first, then along the line on solid ground, closer on turns
  // so that the line from one to the next stays over the track; a coin captures every few.
  json checkpoints = json::array();
  json coins = json::array();
  checkpoints.push_back(grid[0]);
  float since = 0;
  glm::vec3 last = grid[0]["position"].is_array() ? glm::vec3(0, surface, -kGridRowMetres * playerRow) : glm::vec3(0);
  const glm::vec3 start = last;
  int sinceCoin = 0;
  for (std::size_t i = 0; i < l.line.size(); ++i) {
    const Sample& s = l.line[i];
    if (s.pos.z <= start.z + 1.0f && s.heading == 0.0f && s.pos.x == 0.0f) continue;
    since += glm::length(s.pos - last);
    last = s.pos;
    const float spacing = s.turn ? kTurnCheckpointSpacing : kStraightCheckpointSpacing;
    if (!s.solid || since < spacing) continue;
    // A ramp or a gap just ahead: the next one stands after it.
    since = 0;
    checkpoints.push_back(pose(s.pos + glm::vec3(0, 0.6f, 0), s.heading));
    if (++sinceCoin >= 4) {
      sinceCoin = 0;
      coins.push_back({{"position", vec(s.pos + dirOf(s.heading) * 2.0f + glm::vec3(0, 1.2f, 0))},
                       {"number", static_cast<int>(checkpoints.size()) - 1}});
    }
  }
  level["checkpoints"] = checkpoints;
  level["coins"] = coins;
  level["pieces"] = l.pieces;

  // Below the track: first the opponents' zone (put back on the path before they fall far), then
  // the fall zone that catches the player.
  const glm::vec3 margin{40, 0, 40};
  const glm::vec3 lo = l.lo - margin, hi = l.hi + margin;
  const glm::vec3 mid = (lo + hi) * 0.5f;
  level["hazards"] = json::array({box({mid.x, kBaseHeight - 14.0f, mid.z}, 0, {hi.x - lo.x, 8.0f, hi.z - lo.z})});
  level["aiHazards"] = json::array({box({mid.x, kBaseHeight - 4.5f, mid.z}, 0, {hi.x - lo.x, 3.0f, hi.z - lo.z})});
  level["brakeZones"] = l.brakeZones;

  level["finish"] = box(end.pos + glm::vec3(0, 2.0f, 0), end.heading, {kWidth, 4.0f, 3.0f});
  const glm::vec3 cam = end.pos - dirOf(end.heading) * 12.0f + rightOf(end.heading) * 14.0f + glm::vec3(0, 9, 0);
  level["finishCameraTargetPosition"] = pose(cam, wrapDegrees(end.heading - 25.0f), 20.0f);
  return level;
}

// Compact, diff-friendly: one line per key, per piece, per point.
void write(const json& level, const std::filesystem::path& file) {
  std::ofstream out(file);
  out << "{\n";
  bool first = true;
  for (auto it = level.begin(); it != level.end(); ++it) {
    out << (first ? "" : ",\n") << "  " << json(it.key()).dump() << ": ";
    first = false;
    const json& v = it.value();
    const bool list = v.is_array() && !v.empty() && (v[0].is_object() || v[0].is_array()) && it.key() != "spawnPoint";
    if (!list) {
      out << v.dump();
      continue;
    }
    out << "[\n";
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (v[i].is_array() && !v[i].empty() && v[i][0].is_array()) {
        out << "    [\n";
        for (std::size_t j = 0; j < v[i].size(); ++j)
          out << "      " << v[i][j].dump() << (j + 1 < v[i].size() ? ",\n" : "\n");
        out << "    ]";
      } else {
        out << "    " << v[i].dump();
      }
      out << (i + 1 < v.size() ? ",\n" : "\n");
    }
    out << "  ]";
  }
  out << "\n}\n";
}

std::vector<Course> courses() {
  return {
      {"Harbour Sprint",
       "One rival and wide curves: learn the grid, the lights and the line.",
       {{3, 62}},
       {S(100), T(90, 55), S(90), T(-90, 55), S(130), T(60, 70), S(110)},
       "#5B6270",
       "#3C7DD9",
       "#E07A1F"},
      {"Cliff Road",
       "Two rivals; a climb to an upper deck, a bend up there and the drop back down.",
       {{2, 66}, {4, 62}},
       {S(90), T(-60, 60), S(60), U(4, 30), S(60), T(90, 50), S(60), D(4, 30), S(80), T(-45, 70), S(120)},
       "#6B6258",
       "#C8553D",
       "#F2C14E"},
      {"Twin Hairpins",
       "Two rivals and the first hairpins: brake early, leave wide.",
       {{5, 70}, {1, 66}},
       {S(110), T(90, 45), S(60), T(90, 45), S(120), T(-90, 45), S(60), T(-90, 45), S(110), T(45, 80), S(80)},
       "#4F5D75",
       "#2D9CDB",
       "#EB5757"},
      {"Skyline Loop",
       "Three rivals; a jump over a gap on the way out, a long sweeper home.",
       {{4, 76}, {6, 72}, {2, 74}},
       {S(120), J(1.2f, 9, 5), S(80), T(75, 60), S(70), T(75, 60), S(90), U(5, 35), S(60), T(-80, 55), S(40), D(5, 35),
        S(120)},
       "#505A66",
       "#9B51E0",
       "#F2994A"},
      {"Quarry Run",
       "Three rivals through an S of tight turns and a climb out of the pit.",
       {{7, 80}, {5, 76}, {8, 78}},
       {S(100), T(-70, 45), S(40), T(70, 45), S(50), T(-70, 45), S(70), U(5, 35), S(70), T(100, 55), S(60), D(5, 35),
        S(60), T(-50, 70), S(110)},
       "#76685A",
       "#D4A373",
       "#BC6C25"},
      {"Neon Flyover",
       "Four rivals; two jumps and a high flyover above the start.",
       {{9, 84}, {6, 80}, {4, 78}, {11, 82}},
       {S(120), J(1.2f, 9, 5), S(70), T(90, 55), S(60), U(6, 40), S(50), T(90, 50), S(60), T(-90, 50), S(50), D(6, 40),
        S(70), J(1.2f, 9, 6), S(60), T(-60, 65), S(110)},
       "#3A3F58",
       "#F72585",
       "#4CC9F0"},
      {"Desert Esses",
       "Four rivals; a long run of esses, each one a little tighter.",
       {{12, 86}, {10, 82}, {7, 80}, {13, 84}},
       {S(120), T(60, 70), S(40), T(-70, 60), S(40), T(80, 50), S(40), T(-90, 45), S(80), U(4, 30), S(60), T(60, 60),
        S(40), D(4, 30), S(70), T(-60, 60), S(130)},
       "#A68A64",
       "#E76F51",
       "#2A9D8F"},
      {"Storm Ridge",
       "Five rivals on a mountain road: climbs, a jump on the ridge and a steep way down.",
       {{14, 89}, {11, 85}, {9, 87}, {15, 83}, {12, 85}},
       {S(110), U(5, 35), S(50), T(-90, 55), S(50), U(5, 35), S(60), J(1.2f, 9, 5), S(60), T(90, 55), S(60), D(5, 35),
        S(60), T(90, 55), S(50), D(5, 35), S(80), T(-70, 60), S(120)},
       "#4A5859",
       "#6C91C2",
       "#C3B299"},
      {"Grand Circuit",
       "Five rivals, the long one: every kind of turn, two jumps, two decks.",
       {{16, 91}, {13, 87}, {10, 89}, {17, 85}, {14, 89}},
       {S(120),   T(60, 70), S(60),      J(1.2f, 9, 5), S(60),      T(90, 50),  S(50),
        U(5, 35), S(60),     T(-90, 50), S(60),         T(-90, 50), S(50),      D(5, 35),
        S(80),    T(75, 60), S(50),      J(1.2f, 9, 6), S(60),      T(-60, 65), S(130)},
       "#565B66",
       "#F4A261",
       "#E9C46A"},
      {"Velmora Finale",
       "Five of the fastest; hairpins on the high deck and a final sprint.",
       {{17, 95}, {16, 91}, {15, 93}, {10, 89}, {13, 91}},
       {S(130), U(6, 40), S(50), T(90, 45), S(50), T(90, 45), S(90), T(-90, 45), S(50), T(-90, 45), S(60), D(6, 40),
        S(70), J(1.2f, 9, 6), S(70), T(60, 65), S(50), T(-60, 65), S(160)},
       "#2F3640",
       "#E84118",
       "#FBC531"},
  };
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: velmora_make_race_levels LEVELS_DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  const std::vector<Course> all = courses();
  for (std::size_t i = 0; i < all.size(); ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "race_%02zu.json", i + 1);
    json level = build(all[i]);
    // The medal times come from driving the level (velmora --make-medals): a new layout keeps
    // the old ones until they are made again.
    std::ifstream old(dir / name);
    const json before = json::parse(old, nullptr, false);
    if (before.is_object() && before.contains("medals")) {
      // Beside the time limit, where the medal maker puts them.
      json withMedals;
      for (auto it = level.begin(); it != level.end(); ++it) {
        withMedals[it.key()] = it.value();
        if (it.key() == "LevelTimer") withMedals["medals"] = before["medals"];
      }
      level = withMedals;
    }
    write(level, dir / name);
  }
  return 0;
}
