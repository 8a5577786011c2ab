#include "game/level/builders/scenery.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/collider.h"
#include "engine/render/components.h"
#include "engine/render/material.h"
#include "game/level/builders/mesh_builder.h"

namespace velmora::game::level {

namespace core = engine::core;
namespace render = engine::render;
using detail::MeshBuilder;

namespace {

// Kerb blocks: 2 m long, as painted kerbs alternate; a hand wide and a few centimetres proud.
constexpr float kKerbBlockMetres = 2.0f;
constexpr float kKerbWidthMetres = 0.3f;
constexpr float kKerbHeightMetres = 0.06f;
// A guard rail stands a little outside the edge: posts every sample, a rail at knee height.
constexpr float kRailOffsetMetres = 0.35f;
constexpr float kRailBottomMetres = 0.45f;
constexpr float kRailTopMetres = 0.75f;
// A rail's beam bends only where the edge does: a section is left out while the beam past it stays
// within this of where it would have been (a straight bridge is one beam, a turn's chords 3 m).
constexpr float kRailStrayMetres = 0.04f;
// A rail's solid reaches from under the road to above a car's roof line at the bank, a hand
// thicker than the picture outward, so a car at speed never tunnels through it in one step. It
// is slippery: a car that hits it at a slant slides along it, losing speed, rather than sticking.
constexpr float kRailSolidBelowMetres = 0.3f;
constexpr float kRailSolidTopMetres = 1.4f;
constexpr float kRailSolidThicknessMetres = 0.6f;
constexpr float kRailSolidOverlapMetres = 0.3f;  // each box longer than its beam: no gap at a joint
constexpr float kRailFriction = 0.15f;
// Scenery further than this from the track is out of any car's reach: pictures only.
constexpr float kSolidReachMetres = 80.0f;
// Chevron boards: yellow with a black arrow, on posts behind the bend's outer edge, a board
// every kChevronSpacingMetres, facing the driver coming in.
constexpr float kChevronSpacingMetres = 6.0f;
constexpr float kChevronBackMetres = 1.1f;    // behind the edge, past the rail
constexpr float kChevronBottomMetres = 0.9f;  // over the rail
constexpr glm::vec2 kChevronBoardMetres{1.3f, 0.9f};
constexpr int kChevronsPerBend = 6;
// Scenery: about one thing per this many square metres next to the track, thinning out to a
// quarter of that kRichBandMetres away, where the haze takes it anyway.
constexpr float kAreaPerThingNearMetres2 = 1000.0f;
constexpr float kRichBandMetres = 260.0f;
constexpr float kClearMarginMetres = 6.0f;  // beyond keepClear's own width
// A tree's crown is a cone of six sides: each turned at random, a row of them reads as round.
constexpr int kCrownSides = 6;
// The far ground reaches well past the camera's far clip (1 km at the best quality).
constexpr float kHorizonHalfMetres = 4000.0f;
constexpr float kHoleTuckMetres = 2.0f;
// The far ground's collider in cells of 250 m: big triangles keep a wheel's ray test exact enough.
constexpr int kHorizonSolidCells = 32;

enum Kind : int {
  kKerbRed,
  kKerbWhite,
  kRail,
  kTrunk,
  kLeaves,
  kLeavesDark,
  kRock,
  kWallA,
  kWallB,
  kWallC,
  kRoof,
  kChevronBoard,
  kChevronArrow,
  kKindCount
};

struct KindLook {
  const char* name;
  glm::vec3 colour;
  // Share of the quality level's detail distance it is drawn within, by its size on screen: a
  // kerb, a strip a hand wide flat on the road, is under a pixel at a quarter of the distance a
  // tree still reads at.
  float detailReach;
};
constexpr std::array<KindLook, kKindCount> kLooks{{{"Kerbs red", {0.82f, 0.14f, 0.12f}, 0.25f},
                                                   {"Kerbs white", {0.93f, 0.93f, 0.9f}, 0.25f},
                                                   {"Guard rails", {0.72f, 0.74f, 0.78f}, 0.5f},
                                                   {"Tree trunks", {0.40f, 0.27f, 0.15f}, 0.6f},
                                                   {"Tree crowns", {0.20f, 0.45f, 0.18f}, 1.0f},
                                                   {"Tree crowns dark", {0.14f, 0.34f, 0.14f}, 1.0f},
                                                   {"Rocks", {0.52f, 0.50f, 0.47f}, 0.6f},
                                                   // Houses are landmarks: seen until the haze
                                                   // has most of them, twice as far as trees.
                                                   {"Buildings light", {0.86f, 0.82f, 0.72f}, 2.0f},
                                                   {"Buildings brick", {0.66f, 0.36f, 0.28f}, 2.0f},
                                                   {"Buildings grey", {0.62f, 0.65f, 0.70f}, 2.0f},
                                                   {"Roofs", {0.30f, 0.30f, 0.34f}, 2.0f},
                                                   // Read two seconds ahead at a straight's top
                                                   // speed, sixty metres and more.
                                                   {"Chevron boards", {0.98f, 0.80f, 0.10f}, 1.0f},
                                                   {"Chevron arrows", {0.08f, 0.08f, 0.08f}, 1.0f}}};

// A small deterministic generator, so the scenery never draws on the game's random stream.
class Lcg {
 public:
  explicit Lcg(std::uint32_t seed) : s_(seed * 2654435761u + 1u) {}
  float next() {  // 0..1
    s_ = s_ * 1664525u + 1013904223u;
    return static_cast<float>(s_ >> 8) / static_cast<float>(1u << 24);
  }
  float range(float lo, float hi) { return lo + (hi - lo) * next(); }

 private:
  std::uint32_t s_;
};

float distanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  const float t = len2 > 1e-6f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * t));
}

// A ring of n corners of radius r at height y about (x, z); wobble makes rocks irregular.
std::vector<glm::vec3> ring(glm::vec3 centre, float r, int n, float phase, const std::array<float, 8>& wobble) {
  std::vector<glm::vec3> out;
  for (int i = 0; i < n; ++i) {
    const float a = phase + glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(n);
    const float rr = r * wobble[static_cast<std::size_t>(i) % wobble.size()];
    out.push_back(centre + glm::vec3(rr * std::cos(a), 0.0f, rr * std::sin(a)));
  }
  return out;
}

}  // namespace

// A solid of the dressing: a static box, in the root's frame.
struct SolidBox {
  glm::vec3 centre{0.0f};
  glm::vec3 size{1.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float friction = 0.6f;
};

struct TrackDressing::Parts {
  std::array<MeshBuilder, kKindCount> meshes;
  std::vector<SolidBox> solids;
};

StraightEdges straightEdges(glm::vec3 position, glm::quat rotation, float halfWidth, float z0, float z1, float y) {
  StraightEdges e;
  const int blocks = std::max(1, static_cast<int>(std::lround((z1 - z0) / kKerbBlockMetres)));
  const glm::vec3 up = rotation * glm::vec3(0, 1, 0);
  const glm::vec3 across = rotation * glm::vec3(1, 0, 0);
  for (int i = 0; i <= blocks; ++i) {
    const float z = z0 + (z1 - z0) * static_cast<float>(i) / static_cast<float>(blocks);
    e.left.push_back({position + rotation * glm::vec3(-halfWidth, y, z), across, up});
    e.right.push_back({position + rotation * glm::vec3(halfWidth, y, z), -across, up});
  }
  return e;
}

TrackDressing::TrackDressing(core::World& world, core::GameObject& root)
    : world_(world), root_(root), parts_(std::make_unique<Parts>()) {}

TrackDressing::~TrackDressing() = default;

void TrackDressing::kerb(const std::vector<EdgeSample>& edge) {
  // A painted strip a few centimetres proud of the road: from the chase camera a kerb's inner
  // face is under a pixel tall beyond a few metres, so a block is its top alone.
  const auto strip = [](const EdgeSample& s) {
    const glm::vec3 top = s.point + s.up * kKerbHeightMetres;
    return std::array<glm::vec3, 2>{top, top + s.inward * kKerbWidthMetres};
  };
  for (std::size_t i = 0; i + 1 < edge.size(); ++i) {
    const std::array<glm::vec3, 2> a = strip(edge[i]), b = strip(edge[i + 1]);
    parts_->meshes[i % 2 ? kKerbWhite : kKerbRed].face({a[0], a[1], b[1], b[0]}, a[0] - edge[i].up);
  }
}

void TrackDressing::guardRail(const std::vector<EdgeSample>& edge) {
  MeshBuilder& m = parts_->meshes[kRail];
  const auto section = [](const EdgeSample& s) {
    const glm::vec3 q = s.point - s.inward * kRailOffsetMetres;
    const glm::vec3 out = -s.inward * 0.08f;
    return std::vector<glm::vec3>{q + s.up * kRailBottomMetres, q + s.up * kRailTopMetres,
                                  q + s.up * kRailTopMetres + out, q + s.up * kRailBottomMetres + out};
  };
  // A post at every other sample (4 m apart, as on real roads), its four sides only: nobody sees
  // a post's top or its foot in the road's edge.
  const auto post = [](const EdgeSample& s, float y) {
    const glm::vec3 c = s.point - s.inward * (kRailOffsetMetres + 0.04f) + s.up * y;
    const glm::vec3 a = s.inward * 0.05f, b = glm::normalize(glm::cross(s.up, s.inward)) * 0.05f;
    return std::vector<glm::vec3>{c - a - b, c + a - b, c + a + b, c - a + b};
  };
  for (std::size_t i = 0; i < edge.size(); ++i)
    if (i % 2 == 0 || i + 1 == edge.size()) m.loft(post(edge[i], 0.0f), post(edge[i], kRailTopMetres), false, false);
  if (edge.size() < 2) return;
  // Would a beam from section `from` to section `to` pass within the stray of every section between?
  const auto straight = [&](std::size_t from, std::size_t to) {
    const std::vector<glm::vec3> a = section(edge[from]), b = section(edge[to]);
    for (std::size_t k = from + 1; k < to; ++k) {
      const std::vector<glm::vec3> c = section(edge[k]);
      for (std::size_t corner = 0; corner < c.size(); ++corner) {
        const glm::vec3 ab = b[corner] - a[corner];
        const float t = std::clamp(glm::dot(c[corner] - a[corner], ab) / std::max(glm::dot(ab, ab), 1e-9f), 0.0f, 1.0f);
        if (glm::distance(c[corner], a[corner] + ab * t) > kRailStrayMetres) return false;
      }
    }
    return true;
  };
  // The rail's underside, at knee height, faces the road's edge: never in a camera's view.
  std::size_t from = 0;
  while (from + 1 < edge.size()) {
    std::size_t to = from + 1;
    while (to + 1 < edge.size() && straight(from, to + 1)) ++to;
    m.loft(section(edge[from]), section(edge[to]), from == 0, to + 1 == edge.size(), MeshBuilder::side(3));
    railSolid(edge[from], edge[to]);
    from = to;
  }
}

void TrackDressing::railSolid(const EdgeSample& a, const EdgeSample& b) {
  const glm::vec3 qa = a.point - a.inward * kRailOffsetMetres, qb = b.point - b.inward * kRailOffsetMetres;
  const float length = glm::distance(qa, qb);
  if (length < 1e-3f) return;
  glm::vec3 along = (qb - qa) / length;
  const glm::vec3 up = glm::normalize(a.up + b.up);
  const glm::vec3 out =
      glm::normalize(glm::cross(up, along)) * (glm::dot(glm::cross(up, along), a.inward) > 0 ? -1.0f : 1.0f);
  // (out, up, along) must be a right-handed frame to be a rotation: a box does not mind which
  // way its length runs, so that is the axis to turn round.
  glm::vec3 trueUp = glm::cross(along, out);
  if (glm::dot(trueUp, up) < 0.0f) {
    trueUp = -trueUp;
    along = -along;
  }
  const glm::mat3 basis(out, trueUp, along);
  const float height = kRailSolidTopMetres + kRailSolidBelowMetres;
  const glm::vec3 centre =
      (qa + qb) * 0.5f + trueUp * (height / 2 - kRailSolidBelowMetres) + out * (kRailSolidThicknessMetres / 2);
  parts_->solids.push_back({centre,
                            {kRailSolidThicknessMetres, height, length + kRailSolidOverlapMetres},
                            glm::quat_cast(basis),
                            kRailFriction});
}

void TrackDressing::chevrons(const std::vector<EdgeSample>& outerEdge, bool turnsRight, glm::vec3 seenFrom) {
  if (outerEdge.size() < 2) return;
  float walked = 0.0f, next = 0.0f;
  int placed = 0;
  for (std::size_t i = 0; i < outerEdge.size() && placed < kChevronsPerBend; ++i) {
    if (i > 0) walked += glm::distance(outerEdge[i].point, outerEdge[i - 1].point);
    if (walked < next) continue;
    next = walked + kChevronSpacingMetres;
    ++placed;
    const EdgeSample& e = outerEdge[i];
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    const glm::vec3 foot = e.point - glm::normalize(glm::vec3(e.inward.x, 0.0f, e.inward.z)) * kChevronBackMetres;
    // Facing the way in, so the driver sees the whole row from the straight before the bend.
    glm::vec3 facing = seenFrom - foot;
    facing.y = 0.0f;
    if (glm::length(facing) < 1e-3f) continue;
    facing = glm::normalize(facing);
    const glm::vec3 across = glm::normalize(glm::cross(facing, up));  // the board's width, left to right as seen
    const glm::vec3 centre = foot + up * (kChevronBottomMetres + kChevronBoardMetres.y / 2);
    const glm::vec2 h = kChevronBoardMetres * 0.5f;
    const glm::vec3 behind = centre - facing * 0.05f;
    parts_->meshes[kChevronBoard].face({centre - across * h.x - up * h.y, centre + across * h.x - up * h.y,
                                        centre + across * h.x + up * h.y, centre - across * h.x + up * h.y},
                                       behind);
    // The post, a thin box under the board.
    const glm::mat3 turn(across, up, facing);
    parts_->meshes[kTrunk].box(foot + up * (kChevronBottomMetres / 2) - facing * 0.06f,
                               {0.1f, kChevronBottomMetres, 0.08f}, turn, MeshBuilder::kNoFloor | MeshBuilder::kNoTop);
    // A ">" pointing the way the road turns: two slanted bars meeting at the tip.
    const float dir = turnsRight ? 1.0f : -1.0f;
    const glm::vec3 front = centre + facing * 0.02f;
    const glm::vec3 tip = front + across * (dir * 0.3f * h.x * 2.0f);
    const glm::vec3 tail = front - across * (dir * 0.25f * h.x * 2.0f);
    const float bar = 0.16f, rise = h.y * 0.75f;
    const glm::vec3 back = front - facing;
    for (const float s : {1.0f, -1.0f}) {
      const glm::vec3 end = tail + up * (s * rise);
      parts_->meshes[kChevronArrow].face({tip, tip - across * (dir * bar), end - across * (dir * bar), end}, back);
    }
  }
}

void TrackDressing::scatter(glm::vec2 areaMin, glm::vec2 areaMax, float groundY,
                            const std::vector<KeepClear>& keepClear, std::uint32_t seed) {
  Lcg rnd(seed);
  const glm::vec2 size = areaMax - areaMin;
  const int tries = static_cast<int>(size.x * size.y / kAreaPerThingNearMetres2);
  for (int t = 0; t < tries; ++t) {
    const glm::vec2 p(areaMin.x + rnd.next() * size.x, areaMin.y + rnd.next() * size.y);
    float nearest = 1e9f;
    bool blocked = false;
    for (const KeepClear& k : keepClear) {
      const float d = distanceToSegment(p, k.a, k.b);
      if (d < k.halfWidthMetres + kClearMarginMetres) blocked = true;
      nearest = std::min(nearest, d - k.halfWidthMetres);
    }
    const float keep = 1.0f - 0.75f * std::clamp(nearest / kRichBandMetres, 0.0f, 1.0f);
    const float roll = rnd.next(), pick = rnd.next(), a = rnd.next(), b = rnd.next(), c = rnd.next();
    if (blocked || roll > keep) continue;
    const glm::vec3 at(p.x, groundY, p.y);
    if (pick < 0.72f) {
      // A tree: a trunk and a cone of leaves, a little different every time.
      const float h = 5.0f + 4.0f * a;
      // A trunk's four sides only: its foot is in the ground and its top inside the crown.
      const std::array<float, 8> even{1, 1, 1, 1, 1, 1, 1, 1};
      const float corner = glm::quarter_pi<float>();
      parts_->meshes[kTrunk].loft(ring(at, 0.32f, 4, corner, even),
                                  ring(at + glm::vec3(0, h * 0.4f, 0), 0.32f, 4, corner, even), false, false);
      const auto base = ring(at + glm::vec3(0, h * 0.3f, 0), 1.6f + 1.2f * b, kCrownSides, c * 3.0f, even);
      // A cone to a point, one triangle a side (the sides' second triangles fold away to nothing);
      // no cap: the crown's underside, a man's height or more above the ground, faces away from
      // every camera.
      const auto tip = ring(at + glm::vec3(0, h, 0), 0.0f, kCrownSides, c * 3.0f, even);
      parts_->meshes[c < 0.5f ? kLeaves : kLeavesDark].loft(base, tip, false, false);
      if (nearest < kSolidReachMetres)
        parts_->solids.push_back({at + glm::vec3(0, h * 0.2f, 0), {0.64f, h * 0.4f, 0.64f}});
    } else if (pick < 0.9f) {
      // A rock: two irregular rings, wide at the ground.
      const std::array<float, 8> wobble{1.0f, 0.8f + 0.3f * a, 1.1f, 0.75f + 0.3f * b, 0.95f, 1.15f, 0.85f, 1.0f};
      const float r = 0.8f + 2.2f * a;
      parts_->meshes[kRock].loft(
          ring(at - glm::vec3(0, 0.2f, 0), r, 6, b * 6.0f, wobble),
          ring(at + glm::vec3(0, r * (0.6f + 0.5f * c), 0), r * 0.45f, 6, b * 6.0f + 0.4f, wobble), true, true);
      // A box inside the rock's widest ring, up to its top.
      const float top = r * (0.6f + 0.5f * c);
      if (nearest < kSolidReachMetres)
        parts_->solids.push_back({at + glm::vec3(0, top / 2, 0), {1.2f * r, top, 1.2f * r}});
    } else {
      // A house or a shed with a flat dark roof, kept well off the track.
      if (nearest < 30.0f) continue;
      const glm::vec3 s(7.0f + 9.0f * a, 4.0f + 8.0f * b, 7.0f + 9.0f * c);
      const float yaw = rnd.range(0.0f, glm::half_pi<float>());
      const glm::mat3 turn = glm::mat3_cast(glm::angleAxis(yaw, glm::vec3(0, 1, 0)));
      const Kind wall = pick < 0.94f ? kWallA : (pick < 0.97f ? kWallB : kWallC);
      // The walls' top lies under the roof's slab.
      parts_->meshes[wall].box(at + glm::vec3(0, s.y / 2, 0), s, turn, MeshBuilder::kNoFloor | MeshBuilder::kNoTop);
      parts_->meshes[kRoof].box(at + glm::vec3(0, s.y + 0.25f, 0), {s.x + 0.6f, 0.5f, s.z + 0.6f}, turn);
      if (nearest < kSolidReachMetres)
        parts_->solids.push_back(
            {at + glm::vec3(0, s.y / 2 + 0.25f, 0), s + glm::vec3(0, 0.5f, 0), glm::quat_cast(turn)});
    }
  }
}

void TrackDressing::horizonGround(glm::vec3 centre, float y, glm::vec3 colour, glm::vec2 holeMin, glm::vec2 holeMax) {
  MeshBuilder quad;
  const auto rect = [&](float x0, float z0, float x1, float z1) {
    if (x1 > x0 && z1 > z0) quad.face({{x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}}, {x0, y - 1.0f, z0});
  };
  const float h = kHorizonHalfMetres;
  const float x0 = centre.x - h, z0 = centre.z - h, x1 = centre.x + h, z1 = centre.z + h;
  if (holeMax.x > holeMin.x && holeMax.y > holeMin.y) {
    // A frame round the hole, tucked a little under the land above so no crack shows at its edge.
    const glm::vec2 a = glm::clamp(holeMin + kHoleTuckMetres, glm::vec2(x0, z0), glm::vec2(x1, z1));
    const glm::vec2 b = glm::clamp(holeMax - kHoleTuckMetres, a, glm::vec2(x1, z1));
    rect(x0, z0, x1, a.y);
    rect(x0, b.y, x1, z1);
    rect(x0, a.y, a.x, b.y);
    rect(b.x, a.y, x1, b.y);
  } else {
    rect(x0, z0, x1, z1);
  }
  core::GameObject& o = world_.createObject("Horizon ground", &root_);
  auto& r = o.addComponent<render::MeshRenderer>(quad.mesh("Horizon ground"),
                                                 render::makeMaterial("Horizon ground", glm::vec4(colour, 1.0f)));
  r.isStatic = true;
  // Ground that is drawn is solid: a car that leaves the land under the track stops on this
  // rather than falling for ever (the kill zones, above it, stay the levels' own).
  core::GameObject& solid = world_.createObject("Horizon ground solid", &root_);
  solid.transform().setLocalPosition({centre.x, y, centre.z});
  engine::physics::addFlatGround(solid, 2.0f * h, kHorizonSolidCells);
}

void TrackDressing::finish() {
  if (!parts_->solids.empty()) {
    core::GameObject& solids = world_.createObject("Solid scenery", &root_);
    solids.setLayer(kSolidSceneryLayer);
    for (const SolidBox& b : parts_->solids) {
      core::GameObject& o = world_.createObject("Solid", &solids);
      o.setLayer(kSolidSceneryLayer);
      o.transform().setLocalPosition(b.centre);
      o.transform().setLocalRotation(b.rotation);
      o.addComponent<engine::physics::BoxCollider>(b.size, engine::physics::ColliderDefinition{.friction = b.friction});
    }
    parts_->solids.clear();
  }
  for (int k = 0; k < kKindCount; ++k) {
    MeshBuilder& m = parts_->meshes[static_cast<std::size_t>(k)];
    if (m.empty()) continue;
    const KindLook& look = kLooks[static_cast<std::size_t>(k)];
    core::GameObject& o = world_.createObject(look.name, &root_);
    auto& r = o.addComponent<render::MeshRenderer>(m.mesh(look.name),
                                                   render::makeMaterial(look.name, glm::vec4(look.colour, 1.0f)));
    r.isStatic = true;
    r.detailReach = look.detailReach;
    m = MeshBuilder{};
  }
}

}  // namespace velmora::game::level
