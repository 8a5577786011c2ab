#include "game/level/builders/track_builder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/render/components.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "game/level/builders/mesh_builder.h"
#include "game/level/builders/scenery.h"
#include "game/level/builders/shadows_on_track.h"
#include "game/level/data/level_review.h"
#include "game/level/player/camera_angle_change.h"
#include "game/level/player/number_coin.h"
#include "game/state/layers.h"

namespace velmora::game::level {

namespace core = engine::core;
namespace physics = engine::physics;
namespace render = engine::render;
using detail::MeshBuilder;

namespace {

// Enough road after the finish for the fastest car to brake to a stop (about 70 m from 120 km/h).
constexpr float kRunOffMetres = 120.0f;
// Bullet's wheel rays lose precision on boxes or triangles much larger than this.
constexpr float kGroundTileMetres = 200.0f;
// Ground reaches this far past the track on every side, so the horizon is land, not void.
constexpr float kGroundMarginMetres = 400.0f;
constexpr float kGroundUnderTrackMetres = 14.0f;
// The ground sits this far under the lowest kill zone: a falling car is caught by the zone first.
constexpr float kGroundBelowKillZoneMetres = 2.0f;
// Wedges (ramps, jumps, steps) stand on a slab this thick, so their thin end does not look like paper.
constexpr float kWedgeFootMetres = 0.6f;
// A banked turn is cut into pieces about this long: short enough that the chords do not jolt the wheels.
constexpr float kBankedSegmentMetres = 1.5f;
// Its picture is cut three times as coarsely: the 4.5 m chords of a 30 m turn stray under 9 cm
// from the arc (3 cm in height on the bank), which nobody sees, for a third of the triangles.
constexpr int kBankedSegmentsPerDrawnSegment = 3;
// Beyond 100 m it is drawn with 9 m chords, beyond 300 m with 13.5 m ones: they stray up to a
// third of a metre, then three quarters, on the tightest turn, about a pixel at those distances.
constexpr int kBankedSegmentsPerFarSegment = 6;
constexpr float kBankedFarMetres = 100.0f;
constexpr int kBankedSegmentsPerFarthestSegment = 9;
constexpr float kBankedFarthestMetres = 300.0f;
// The bank builds up over this share of the arc at each end (at most kBankRampMetres), so the turn
// meets the flat pieces before and after it edge to edge.
constexpr float kBankRampShare = 0.5f;
constexpr float kBankRampMetres = 16.0f;
// A banked turn's drawn chords meet at a few degrees; its slab's edges at ninety.
constexpr float kBankedSmoothDegrees = 20.0f;
constexpr float kJointOverlapMetres = 0.03f;
// Bends tighter than this are marked with chevron boards, seen from this far before they start.
constexpr float kChevronRadiusMetres = 90.0f;
constexpr float kChevronSeenFromMetres = 60.0f;
// Coin pick-up box: wider than the coin so a car passing beside it still gets it, as players expect.
constexpr glm::vec3 kCoinTriggerMetres{3.0f, 3.0f, 3.0f};
constexpr float kCoinRadiusMetres = 0.6f;
constexpr float kCoinFarMetres = 40.0f;
constexpr float kCoinSpinDegreesPerSecond = 120.0f;
constexpr glm::vec3 kGrassColour{0.33f, 0.55f, 0.26f};
// Road markings: thin white lines just above the surface, no colliders.
constexpr float kMarkingWidthMetres = 0.15f;
constexpr float kMarkingLiftMetres = 0.01f;
constexpr float kDashMetres = 3.0f;
constexpr float kDashGapMetres = 3.0f;
constexpr float kMarkingReach = 0.35f;  // share of the detail distance (MeshRenderer::detailReach)

// The autopilot's line through a banked turn: a point this often, for a turn whose centre line
// passes this close to a checkpoint (a checkpoint at its entry, or one laid along it).
constexpr float kArcPointMetres = 5.0f;
constexpr float kArcJoinMetres = 1.0f;
// An arc point this close (along the turn) to a checkpoint is left out: the checkpoint stands there.
constexpr float kArcBesideCheckpointMetres = 0.5f;

glm::quat rotationOf(glm::vec3 degrees) { return core::Transform::fromEuler(degrees); }

// Shared per colour, so the renderer merges every static piece of one colour into one draw.
class Palette {
 public:
  render::SharedMaterial lit(glm::vec3 rgb) { return get(rgb, render::ShaderKind::Lit); }
  render::SharedMaterial unlit(glm::vec3 rgb) { return get(rgb, render::ShaderKind::Unlit); }

 private:
  render::SharedMaterial get(glm::vec3 rgb, render::ShaderKind kind) {
    const auto q = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    const int key = (q(rgb.r) << 16 | q(rgb.g) << 8 | q(rgb.b)) * 2 + (kind == render::ShaderKind::Unlit ? 1 : 0);
    auto& m = cache_[key];
    if (!m) m = render::makeMaterial("Track" + std::to_string(key), glm::vec4(rgb, 1.0f), kind);
    return m;
  }
  std::map<int, render::SharedMaterial> cache_;
};

struct Context {
  core::World& world;
  Palette palette;
  TrackDressing* dressing = nullptr;  // kerbs and rails along the pieces' edges
  bool roadMarkings = true;           // an arena floor is no road: it has none
  // For a banked turn: the bank it shares with the banked turn before and after it on the route
  // (degrees, 0 when the neighbour is flat), so a long turn made of several pieces stays banked
  // across the joints instead of levelling out at each.
  float entryBankDegrees = 0.0f;
  float exitBankDegrees = 0.0f;
};

core::GameObject& child(core::World& world, std::string name, core::GameObject& parent, glm::vec3 position,
                        glm::quat rotation = {1, 0, 0, 0}) {
  core::GameObject& o = world.createObject(std::move(name), &parent);
  o.transform().setLocalPosition(position);
  o.transform().setLocalRotation(rotation);
  return o;
}

render::MeshRenderer& draw(core::GameObject& o, render::SharedMesh mesh, render::SharedMaterial material) {
  auto& r = o.addComponent<render::MeshRenderer>(std::move(mesh), std::move(material));
  r.isStatic = true;
  return r;
}

// Every piece of the track is something a car's wheels stand on (the jumps' landings, a block
// driven over): its colliders say so, unlike the scenery beside the track.
physics::ColliderDefinition trackSurface(glm::vec3 centre = glm::vec3(0.0f)) {
  return {.centreMetres = centre, .wheelsStandOnIt = true};
}

// The solid of a piece as its picture and its static triangle collider.
void drawAndCollide(Context& cx, core::GameObject& o, const MeshBuilder& mb, const Piece& p) {
  draw(o, mb.mesh(o.name()), cx.palette.lit(p.color));
  o.addComponent<physics::MeshCollider>(mb.positions(), mb.indices(), trackSurface());
}

// Edge lines and a dashed centre line along a straight surface from z0 to z1 at height y.
void markings(Context& cx, core::GameObject& o, float width, float z0, float z1, float y, bool centreLine) {
  if (!cx.roadMarkings) return;
  MeshBuilder mb;
  const float edge = width / 2 - 0.4f;  // a little in from the edge, as painted roads are
  // Paint is its top face only: its sides would be a centimetre high.
  const float top = y + kMarkingLiftMetres;
  const auto stripe = [&](float x, float za, float zb) {
    const float h = kMarkingWidthMetres / 2;
    mb.face({{x - h, top, za}, {x + h, top, za}, {x + h, top, zb}, {x - h, top, zb}}, {x, top - 1.0f, (za + zb) / 2});
  };
  for (float side : {-1.0f, 1.0f}) stripe(side * edge, z0, z1);
  if (centreLine)
    for (float z = z0 + kDashGapMetres / 2; z + kDashMetres <= z1; z += kDashMetres + kDashGapMetres)
      stripe(0.0f, z, z + kDashMetres);
  core::GameObject& m = child(cx.world, o.name() + " Markings", o, {});
  // Lines a hand wide flat on the road are under a pixel well before the trees are: drawn as near
  // as the kerbs.
  draw(m, mb.mesh(m.name()), cx.palette.unlit({0.92f, 0.92f, 0.88f})).detailReach = kMarkingReach;
}

// --- the piece factories. Each gets the piece's object, already at the piece's pose.

// Road and bridge: a box whose top is the driving surface at the piece's position.
void buildRoad(Context& cx, const Piece& p, core::GameObject& o) {
  const glm::vec3 centre{0.0f, -p.size.y / 2, 0.0f};
  MeshBuilder mb;
  mb.box(centre, p.size);
  draw(o, mb.mesh(o.name()), cx.palette.lit(p.color));
  o.addComponent<physics::BoxCollider>(p.size, trackSurface(centre));
  // Narrow bridges keep only their edge lines: a centre line would crowd them.
  markings(cx, o, p.size.x, -p.size.z / 2, p.size.z / 2, 0.0f, p.type == PieceType::Road && p.size.x >= 8.0f);
  if (!cx.dressing) return;
  // Roads get kerbs; a bridge, too narrow for them, gets rails.
  const StraightEdges e = straightEdges(p.position, rotationOf(p.rotation), p.size.x / 2, -p.size.z / 2, p.size.z / 2);
  for (const auto* edge : {&e.left, &e.right}) {
    if (p.type == PieceType::Bridge)
      cx.dressing->guardRail(*edge);
    else
      cx.dressing->kerb(*edge);
  }
}

// A wedge rising from 0 at -z/2 to its rise at +z/2, standing on a thin foot.
void wedge(MeshBuilder& mb, const Piece& p) {
  const float hw = p.size.x / 2, hl = p.size.z / 2, foot = -kWedgeFootMetres;
  const std::vector<glm::vec3> left{{-hw, foot, -hl}, {-hw, foot, hl}, {-hw, p.size.y, hl}, {-hw, 0.0f, -hl}};
  std::vector<glm::vec3> right = left;
  for (glm::vec3& v : right) v.x = hw;
  mb.loft(left, right, true, true);
}

void buildRamp(Context& cx, const Piece& p, core::GameObject& o) {
  MeshBuilder mb;
  wedge(mb, p);
  drawAndCollide(cx, o, mb, p);
}

// A jump is a ramp whose lip ends in the air; the gap after it is simply left empty. Its lip
// gets a bright stripe so the player sees where the take-off is.
void buildJump(Context& cx, const Piece& p, core::GameObject& o) {
  buildRamp(cx, p, o);
  MeshBuilder lip;
  const float slope = std::atan2(p.size.y, p.size.z);
  const glm::mat3 tilt = glm::mat3_cast(glm::angleAxis(-slope, glm::vec3(1, 0, 0)));
  lip.box({0.0f, p.size.y - 0.6f * std::sin(slope) + kMarkingLiftMetres, p.size.z / 2 - 0.6f * std::cos(slope)},
          {p.size.x, 0.02f, 1.2f}, tilt);
  core::GameObject& m = child(cx.world, o.name() + " Lip", o, {});
  draw(m, lip.mesh(m.name()), cx.palette.unlit({1.0f, 0.85f, 0.1f}));
}

// Steps: stepCount treads between 0 and the rise; the last tread is at the full rise so the
// piece after it joins flush, whichever way the stairs are driven. Each riser leans over half a
// tread: a vertical riser stops the car dead against its chassis before the wheel rays (which
// only look straight down) can lift it; leaning, the car climbs and still feels every step.
constexpr float kRiserShareOfTread = 0.5f;

void buildSteps(Context& cx, const Piece& p, core::GameObject& o) {
  MeshBuilder mb;
  const int n = std::max(1, p.stepCount);
  const float tread = p.size.z / static_cast<float>(n);
  const float hw = p.size.x / 2;
  for (int i = 0; i < n; ++i) {
    const float below = p.size.y * static_cast<float>(i) / static_cast<float>(n);
    const float top = p.size.y * static_cast<float>(i + 1) / static_cast<float>(n);
    const float z0 = -p.size.z / 2 + tread * static_cast<float>(i), z1 = z0 + tread;
    std::vector<glm::vec3> left{{-hw, -kWedgeFootMetres, z0},
                                {-hw, -kWedgeFootMetres, z1},
                                {-hw, top, z1},
                                {-hw, top, z0 + kRiserShareOfTread * tread},
                                {-hw, below, z0}};
    std::vector<glm::vec3> right = left;
    for (glm::vec3& v : right) v.x = hw;
    mb.loft(left, right, true, true);
  }
  drawAndCollide(cx, o, mb, p);
}

// Walls and obstacles: boxes standing on their base.
void buildBlock(Context& cx, const Piece& p, core::GameObject& o) {
  const glm::vec3 centre{0.0f, p.size.y / 2, 0.0f};
  MeshBuilder mb;
  mb.box(centre, p.size);
  draw(o, mb.mesh(o.name()), cx.palette.lit(p.color));
  o.addComponent<physics::BoxCollider>(p.size, trackSurface(centre));
}

// A banked turn: the centre line is an arc from the piece's position (heading +Z) turning
// turnDegrees about a centre turnRadius to the side; the surface tilts about the centre line,
// outer edge up, so the centre line stays at the piece's height and joins the flat pieces.
void buildBankedTurn(Context& cx, const Piece& p, core::GameObject& o) {
  const float side = p.turnDegrees > 0 ? 1.0f : -1.0f;
  const float sweep = std::abs(p.turnDegrees) * glm::pi<float>() / 180.0f;
  const float radius = p.size.z / std::max(sweep, 1e-3f);
  const int segments = std::max(4, static_cast<int>(std::ceil(p.size.z / kBankedSegmentMetres)));
  const float ramp = std::min(kBankRampShare * p.size.z, kBankRampMetres);
  const float hw = p.size.x / 2;
  auto ring = [&](int i) {
    const float s = p.size.z * static_cast<float>(i) / static_cast<float>(segments);
    const float phi = s / radius;
    const bool nearEntry = s < p.size.z - s;
    const float build = ramp > 0 ? std::clamp(std::min(s, p.size.z - s) / ramp, 0.0f, 1.0f) : 1.0f;
    const float endBank = nearEntry ? cx.entryBankDegrees : cx.exitBankDegrees;
    // Smoothstep, so the tilt starts and ends without a kink the suspension would feel.
    const float bank = glm::radians(glm::mix(endBank, p.bankDegrees, build * build * (3 - 2 * build)));
    glm::vec3 centre{side * radius * (1 - std::cos(phi)), 0.0f, radius * std::sin(phi)};
    // The end rings reach a little into the next piece: two pieces' rings at a joint, each
    // worked out in its own frame, differ in the last bits and left a dotted crack across the road.
    const float overlap = i == 0 ? -kJointOverlapMetres : (i == segments ? kJointOverlapMetres : 0.0f);
    centre += glm::vec3(side * std::sin(phi), 0.0f, std::cos(phi)) * overlap;
    const glm::vec3 outward{-side * std::cos(phi), 0.0f, std::sin(phi)};
    const glm::vec3 across = outward * std::cos(bank) + glm::vec3(0, 1, 0) * std::sin(bank);
    const glm::vec3 up = glm::vec3(0, 1, 0) * std::cos(bank) - outward * std::sin(bank);
    const glm::vec3 outer = centre + across * hw, inner = centre - across * hw;
    return std::vector<glm::vec3>{inner, outer, outer - up * p.size.y, inner - up * p.size.y};
  };
  MeshBuilder mb;
  std::vector<glm::vec3> prev = ring(0);
  // Kerbs on both edges and a rail round the outside, in the level's frame.
  const glm::quat q = rotationOf(p.rotation);
  std::vector<EdgeSample> inner, outer;
  const auto sample = [&](const std::vector<glm::vec3>& r) {
    const glm::vec3 across = glm::normalize(r[1] - r[0]);
    const glm::vec3 up = glm::normalize(glm::cross(across, glm::cross(glm::vec3(0, 1, 0), across)));
    inner.push_back({p.position + q * r[0], q * across, q * up});
    outer.push_back({p.position + q * r[1], q * -across, q * up});
  };
  sample(prev);
  // The picture near and far: every few rings of the collider's, and always its last.
  struct Picture {
    int step;
    MeshBuilder mesh;
    std::vector<glm::vec3> last;
  };
  std::array<Picture, 3> pictures{Picture{kBankedSegmentsPerDrawnSegment, {}, prev},
                                  Picture{kBankedSegmentsPerFarSegment, {}, prev},
                                  Picture{kBankedSegmentsPerFarthestSegment, {}, prev}};
  for (int i = 1; i <= segments; ++i) {
    std::vector<glm::vec3> next = ring(i);
    mb.loft(prev, next, i == 1, i == segments);
    for (Picture& pic : pictures) {
      if (i % pic.step != 0 && i != segments) continue;
      pic.mesh.loft(pic.last, next, i <= pic.step, i == segments);
      pic.last = next;
    }
    // The kerbs lie on the near picture's rings: between them the drawn surface is a chord that
    // would cover a kerb following the true arc, leaving it in sawtooth fragments.
    if (i % kBankedSegmentsPerDrawnSegment == 0 || i == segments) sample(next);
    prev = std::move(next);
  }
  // Smooth across the chords: the two halves of a twisting quad shaded apart drew a line along
  // every quad's diagonal.
  render::MeshRenderer& shown =
      draw(o, pictures[0].mesh.smoothMesh(o.name(), kBankedSmoothDegrees), cx.palette.lit(p.color));
  shown.farShapes = {
      {kBankedFarMetres, pictures[1].mesh.smoothMesh(o.name() + " far", kBankedSmoothDegrees)},
      {kBankedFarthestMetres, pictures[2].mesh.smoothMesh(o.name() + " farthest", kBankedSmoothDegrees)}};
  o.addComponent<physics::MeshCollider>(mb.positions(), mb.indices(), trackSurface());
  if (cx.dressing) {
    cx.dressing->kerb(inner);
    cx.dressing->kerb(outer);
    cx.dressing->guardRail(outer);
    // A bend tighter than kChevronRadiusMetres gets chevrons where it starts (a bend of several
    // pieces starts at the one that shares no bank with the piece before it), facing a driver
    // two seconds out at a straight's top speed.
    if (radius < kChevronRadiusMetres && cx.entryBankDegrees == 0.0f)
      cx.dressing->chevrons(outer, p.turnDegrees > 0, p.position + q * glm::vec3(0.0f, 0.0f, -kChevronSeenFromMetres));
  }
}

using PieceFactory = void (*)(Context&, const Piece&, core::GameObject&);

// The bank two route pieces share at their joint: only banked turns the same way have one.
float sharedBankDegrees(const Piece& a, const Piece* b) {
  if (!b || a.type != PieceType::BankedTurn || b->type != PieceType::BankedTurn) return 0.0f;
  if ((a.turnDegrees > 0) != (b->turnDegrees > 0)) return 0.0f;
  return std::min(a.bankDegrees, b->bankDegrees);
}

// Level files name their piece types; each name has its builder here.
struct PieceKind {
  std::string_view type;
  PieceFactory build;
};
constexpr std::array kPieceFactories{
    PieceKind{"road", buildRoad},  PieceKind{"bridge", buildRoad},           PieceKind{"ramp", buildRamp},
    PieceKind{"jump", buildJump},  PieceKind{"bankedTurn", buildBankedTurn}, PieceKind{"steps", buildSteps},
    PieceKind{"wall", buildBlock}, PieceKind{"obstacle", buildBlock},
};

PieceFactory factoryFor(PieceType type) {
  const std::string_view name = pieceTypeName(type);
  for (const PieceKind& k : kPieceFactories)
    if (k.type == name) return k.build;
  return nullptr;
}

// --- the rest of the level

class CoinSpin : public core::Component {
  VELMORA_COMPONENT(CoinSpin)
 protected:
  void update() override { transform().rotate({0.0f, kCoinSpinDegreesPerSecond * world().time().deltaTime, 0.0f}); }
};

core::GameObject& trigger(core::World& world, std::string name, core::GameObject& parent, const Box& box,
                          std::string tag) {
  core::GameObject& o = child(world, std::move(name), parent, box.position, rotationOf(box.rotation));
  o.setTag(std::move(tag));
  o.addComponent<physics::BoxCollider>(box.size, physics::ColliderDefinition{.isTrigger = true});
  return o;
}

core::GameObject& pose(core::World& world, std::string name, core::GameObject& parent, const Pose& p) {
  return child(world, std::move(name), parent, p.position, rotationOf(p.rotation));
}

void buildCoins(Context& cx, const LevelData& level, core::GameObject& root, StuntTrack& out) {
  core::GameObject& coins = child(cx.world, "Coins", root, {});
  const render::SharedMaterial gold = cx.palette.lit({1.0f, 0.78f, 0.12f});
  const auto coinMesh = [](int sides) {
    MeshBuilder mb;
    std::vector<glm::vec3> a, b;
    for (int i = 0; i < sides; ++i) {
      const float t = 2 * glm::pi<float>() * static_cast<float>(i) / static_cast<float>(sides);
      const glm::vec3 v{kCoinRadiusMetres * std::cos(t), kCoinRadiusMetres * std::sin(t), 0.0f};
      a.push_back(v + glm::vec3(0, 0, -0.06f));
      b.push_back(v + glm::vec3(0, 0, 0.06f));
    }
    mb.loft(a, b, true, true);
    return mb.mesh("Coin");
  };
  // Twelve sides read as round at the distance coins are picked up from; down the road, where a
  // coin is a couple of dozen pixels across, six do.
  const render::SharedMesh disc = coinMesh(12), farDisc = coinMesh(6);
  const int checkpointCount = static_cast<int>(level.checkpoints.size());
  for (std::size_t i = 0; i < level.coins.size(); ++i) {
    const Coin& c = level.coins[i];
    Box box{c.position, {}, kCoinTriggerMetres};
    core::GameObject& o = trigger(cx.world, "Coin" + std::to_string(i), coins, box, state::tags::kCoin);
    int number = c.number;
    if (number < 0 || number >= checkpointCount) {
      core::logWarn("level {}: coin {} stands for checkpoint {}, which it does not have; it counts as checkpoint 0",
                    level.name, i, number);
      number = 0;
    }
    o.addComponent<NumberCoin>().number = number;
    core::GameObject& look = child(cx.world, "CoinModel", o, {});
    auto& shape = look.addComponent<render::MeshRenderer>(disc, gold);
    shape.farShapes = {{kCoinFarMetres, farDisc}};
    look.addComponent<CoinSpin>();
    out.coins.push_back(&o);
  }
}

// Grass tiles at most 200 m across under the lowest kill zone, covering the track and a margin.
void buildGround(Context& cx, const LevelData& level, core::GameObject& root) {
  glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  float lowest = std::numeric_limits<float>::max();
  for (const Piece& p : level.pieces) {
    const float reach = glm::length(p.size) + (p.type == PieceType::BankedTurn ? p.size.z : 0.0f);
    lo = glm::min(lo, p.position - glm::vec3(reach));
    hi = glm::max(hi, p.position + glm::vec3(reach));
    lowest = std::min(lowest, p.position.y - p.size.y);
  }
  // Land a few storeys under the lowest piece: near enough to read as the place the track
  // stands in (trees, houses, the car's height over them), far enough to make a fall a fall.
  float groundY = lowest - kGroundUnderTrackMetres;
  for (const Box& k : level.killZones)
    groundY = std::min(groundY, k.position.y - k.size.y / 2 - kGroundBelowKillZoneMetres);
  lo -= glm::vec3(kGroundMarginMetres);
  hi += glm::vec3(kGroundMarginMetres);
  const int nx = static_cast<int>(std::ceil((hi.x - lo.x) / kGroundTileMetres));
  const int nz = static_cast<int>(std::ceil((hi.z - lo.z) / kGroundTileMetres));
  core::GameObject& ground = child(cx.world, "Ground", root, {});
  const float h = kGroundTileMetres / 2;
  MeshBuilder quad;
  quad.face({{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}}, {0, -1, 0});
  const render::SharedMesh tileMesh = quad.mesh("GroundTile");
  // One green for every tile and the land beyond: two greens in a chequer showed each tile's
  // straight edge across the land.
  for (int ix = 0; ix < nx; ++ix)
    for (int iz = 0; iz < nz; ++iz) {
      const glm::vec3 centre{lo.x + h + kGroundTileMetres * static_cast<float>(ix), groundY,
                             lo.z + h + kGroundTileMetres * static_cast<float>(iz)};
      core::GameObject& tile = child(cx.world, "GroundTile", ground, centre);
      draw(tile, tileMesh, cx.palette.lit(kGrassColour));
      physics::addFlatGround(tile, kGroundTileMetres);
    }
  if (cx.dressing) {
    std::vector<KeepClear> clear;
    for (const Piece& p : level.pieces) {
      const glm::quat q = rotationOf(p.rotation);
      glm::vec3 a = p.position + q * glm::vec3(0, 0, -p.size.z / 2), b = p.position + q * glm::vec3(0, 0, p.size.z / 2);
      float half = p.size.x / 2;
      if (p.type == PieceType::BankedTurn) {
        // Entry to exit, wide enough for the arc's bulge between them.
        const float sweep = glm::radians(std::abs(p.turnDegrees));
        const float radius = p.size.z / std::max(sweep, 1e-3f);
        const float side = p.turnDegrees > 0 ? 1.0f : -1.0f;
        a = p.position;
        b = p.position + q * glm::vec3(side * radius * (1 - std::cos(sweep)), 0, radius * std::sin(sweep));
        half += radius * (1 - std::cos(sweep / 2));
      }
      clear.push_back({{a.x, a.z}, {b.x, b.z}, half});
    }
    cx.dressing->scatter({lo.x, lo.z}, {hi.x, hi.z}, groundY, clear,
                         static_cast<std::uint32_t>(std::hash<std::string>{}(level.name)));
    // A little under the tiles, so the two never fight over a pixel.
    cx.dressing->horizonGround(
        (lo + hi) * 0.5f, groundY - 0.3f, kGrassColour, {lo.x, lo.z},
        {lo.x + kGroundTileMetres * static_cast<float>(nx), lo.z + kGroundTileMetres * static_cast<float>(nz)});
  }
  // Pillars from each straight piece down to the ground: the track looks held up, not floating.
  core::GameObject& pillars = child(cx.world, "Pillars", root, {});
  MeshBuilder mb;
  for (const Piece& p : level.pieces) {
    if (p.type != PieceType::Road && p.type != PieceType::Bridge) continue;
    const glm::quat q = rotationOf(p.rotation);
    const float top = p.position.y - p.size.y;
    if (top - groundY < 1.0f) continue;
    // One pair every 40 m or so: enough to read as supports, few enough to stay cheap.
    const int n = std::max(1, static_cast<int>(p.size.z / 40.0f));
    for (int i = 0; i < n; ++i) {
      const float z = -p.size.z / 2 + p.size.z * (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
      const glm::vec3 base = p.position + q * glm::vec3(0.0f, -p.size.y, z);
      // Its top is under the road, its foot in the ground.
      mb.box({base.x, (top + groundY) / 2, base.z}, {1.2f, top - groundY, 1.2f}, glm::mat3(1.0f),
             MeshBuilder::kNoFloor | MeshBuilder::kNoTop);
    }
  }
  if (!mb.empty()) draw(pillars, mb.mesh("Pillars"), cx.palette.lit({0.55f, 0.55f, 0.58f}));
}

void buildFinish(Context& cx, const LevelData& level, core::GameObject& root, StuntTrack& out) {
  core::GameObject& f = trigger(cx.world, "Finish", root, level.finish, state::tags::kFinish);
  out.finish = &f;
  // A banner over the line, picture only, so it can never stop a car.
  MeshBuilder banner;
  const glm::vec3 s = level.finish.size;
  banner.box({0.0f, s.y / 2 + 0.5f, 0.0f}, {s.x + 0.6f, 0.8f, 0.3f});
  for (float side : {-1.0f, 1.0f}) banner.box({side * (s.x / 2 + 0.3f), 0.5f, 0.0f}, {0.3f, s.y + 1.0f, 0.3f});
  core::GameObject& look = child(cx.world, "FinishBanner", f, {});
  draw(look, banner.mesh("FinishBanner"), cx.palette.unlit({0.95f, 0.95f, 0.95f}));

  // A run-off road after the line, on the line's level and as wide, so a winner braking from
  // full speed stops on the track instead of off its end.
  Piece runOff;
  runOff.type = PieceType::Road;
  runOff.rotation = level.finish.rotation;
  runOff.size = {s.x, 1.0f, kRunOffMetres};
  runOff.position =
      level.finish.position + rotationOf(level.finish.rotation) * glm::vec3(0.0f, -s.y / 2, kRunOffMetres / 2);
  for (const Piece& p : level.pieces) {
    if (isRoutePiece(p.type)) runOff.color = p.color;
  }
  core::GameObject& road = child(cx.world, "RunOff", root, runOff.position, rotationOf(runOff.rotation));
  buildRoad(cx, runOff, road);
}

// Points along a banked turn's centre line, every spacing metres, without its two ends.
std::vector<Pose> bankedTurnLine(const Piece& p, float spacingMetres) {
  const float side = p.turnDegrees > 0 ? 1.0f : -1.0f;
  const float sweep = glm::radians(std::abs(p.turnDegrees));
  const float radius = p.size.z / std::max(sweep, 1e-3f);
  const int count = static_cast<int>(std::floor(p.size.z / spacingMetres));
  const glm::quat r = rotationOf(p.rotation);
  std::vector<Pose> out;
  for (int i = 1; i < count; ++i) {
    const float phi = p.size.z * static_cast<float>(i) / static_cast<float>(count) / radius;
    const glm::vec3 local{side * radius * (1 - std::cos(phi)), 0.0f, radius * std::sin(phi)};
    out.push_back({p.position + r * local, p.rotation + glm::vec3(0.0f, side * glm::degrees(phi), 0.0f)});
  }
  return out;
}

// Where a checkpoint lies along a banked turn's centre line (its entry, the points of
// bankedTurnLine, its exit), in metres from the entry, measured on the ground; none when it is not
// on the line.
std::optional<float> metresAlongTurn(const std::vector<glm::vec2>& line, glm::vec3 at) {
  const glm::vec2 p{at.x, at.z};
  float walked = 0.0f;
  std::optional<float> best;
  float bestGap = kArcJoinMetres;
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    const glm::vec2 d = line[i + 1] - line[i];
    const float length = glm::length(d);
    const float t = length > 0.0f ? std::clamp(glm::dot(p - line[i], d) / (length * length), 0.0f, 1.0f) : 0.0f;
    const float gap = glm::length(p - (line[i] + t * d));
    if (gap < bestGap) {
      bestGap = gap;
      best = walked + t * length;
    }
    walked += length;
  }
  return best;
}

// The checkpoints and then the finish; between two of them on a banked turn it follows the
// turn's arc, for the straight line between the two cuts inside, where the tilted surface falls
// away under the car. A checkpoint may stand at the turn's entry or along it (a race lays one
// every few metres round its bends): the arc's points go in only between the checkpoints they
// lie between, so the line never runs round a turn twice.
core::GameObject& buildAutopilotPath(core::World& world, const LevelData& level, core::GameObject& root) {
  core::GameObject& path = child(world, "autopilotPath", root, {});
  std::vector<Pose> ends = level.checkpoints;
  ends.push_back({level.finish.position, level.finish.rotation});
  struct Turn {
    std::vector<Pose> arc;         // bankedTurnLine's points
    std::vector<glm::vec2> line;   // entry, the arc, exit, on the ground
    std::vector<float> arcMetres;  // each arc point's metres from the entry
  };
  std::vector<Turn> turns;
  for (const Piece& p : level.pieces) {
    if (p.type != PieceType::BankedTurn) continue;
    Turn t;
    t.arc = bankedTurnLine(p, kArcPointMetres);
    const float side = p.turnDegrees > 0 ? 1.0f : -1.0f;
    const float sweep = glm::radians(std::abs(p.turnDegrees));
    const float radius = p.size.z / std::max(sweep, 1e-3f);
    const glm::vec3 exit = p.position + rotationOf(p.rotation) * glm::vec3(side * radius * (1 - std::cos(sweep)), 0.0f,
                                                                           radius * std::sin(sweep));
    t.line.push_back({p.position.x, p.position.z});
    for (const Pose& a : t.arc) {
      const glm::vec2 g{a.position.x, a.position.z};
      t.arcMetres.push_back((t.arcMetres.empty() ? 0.0f : t.arcMetres.back()) + glm::length(g - t.line.back()));
      t.line.push_back(g);
    }
    t.line.push_back({exit.x, exit.z});
    turns.push_back(std::move(t));
  }
  std::vector<Pose> points;
  for (std::size_t i = 0; i < ends.size(); ++i) {
    points.push_back(ends[i]);
    if (i + 1 == ends.size()) break;
    for (const Turn& t : turns) {
      const std::optional<float> from = metresAlongTurn(t.line, ends[i].position);
      if (!from || t.arcMetres.empty() || *from >= t.arcMetres.back()) continue;
      // Up to the next checkpoint when it is on this turn too, else to the turn's exit.
      const float to = metresAlongTurn(t.line, ends[i + 1].position).value_or(std::numeric_limits<float>::max());
      if (to <= *from) continue;
      for (std::size_t k = 0; k < t.arc.size(); ++k)
        if (t.arcMetres[k] > *from + kArcBesideCheckpointMetres && t.arcMetres[k] < to - kArcBesideCheckpointMetres)
          points.push_back(t.arc[k]);
      break;
    }
  }
  for (std::size_t i = 0; i < points.size(); ++i) pose(world, "Point" + std::to_string(i), path, points[i]);
  return path;
}

// The pieces in file order under `parent`; banked turns share their bank across joints.
std::vector<core::GameObject*> buildPieces(Context& cx, const std::vector<Piece>& pieces, core::GameObject& parent,
                                           const std::string& levelName) {
  std::vector<core::GameObject*> out;
  std::vector<const Piece*> route;
  for (const Piece& p : pieces)
    if (isRoutePiece(p.type)) route.push_back(&p);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Piece& p = pieces[i];
    const auto at = std::find(route.begin(), route.end(), &p);
    cx.entryBankDegrees = at != route.end() && at != route.begin() ? sharedBankDegrees(p, *(at - 1)) : 0.0f;
    cx.exitBankDegrees = at != route.end() && at + 1 != route.end() ? sharedBankDegrees(p, *(at + 1)) : 0.0f;
    core::GameObject& o = child(cx.world, "Piece" + std::to_string(i) + " " + std::string(pieceTypeName(p.type)),
                                parent, p.position, rotationOf(p.rotation));
    if (PieceFactory build = factoryFor(p.type))
      build(cx, p, o);
    else
      core::logWarn("level {}: piece {} has a type without a builder", levelName, i);
    out.push_back(&o);
  }
  return out;
}

}  // namespace

std::vector<core::GameObject*> buildTrackPieces(core::World& world, const std::vector<Piece>& pieces,
                                                core::GameObject& parent, const std::string& levelName) {
  core::World::BuildScope scope(world);
  Context cx{world, {}};
  cx.roadMarkings = false;
  return buildPieces(cx, pieces, parent, levelName);
}

StuntTrack buildStuntLevel(core::World& world, const LevelData& level, core::GameObject& levelRoot) {
  core::World::BuildScope scope(world);
  core::GameObject& dressingRoot = child(world, "Scenery", levelRoot, {});
  TrackDressing dressing(world, dressingRoot);
  Context cx{world, {}, &dressing};
  StuntTrack out;

  out.track = &child(world, "Track", levelRoot, {});
  out.pieces = buildPieces(cx, level.pieces, *out.track, level.name);
  buildGround(cx, level, levelRoot);
  dressing.finish();
  levelRoot.addComponent<ShadowsOnTrack>();

  out.spawnPoint = &pose(world, "spawnPoint", levelRoot, level.spawnPoint);
  out.cameraPosition = &pose(world, "CameraPosition", levelRoot, level.CameraPosition);
  out.finishCamera = &pose(world, "finishCameraTargetPosition", levelRoot, level.finishCameraTargetPosition);
  out.checkpoints = &child(world, "checkpoints", levelRoot, {});
  for (std::size_t i = 0; i < level.checkpoints.size(); ++i)
    pose(world, "Checkpoint" + std::to_string(i), *out.checkpoints, level.checkpoints[i]);
  out.autopilotPath = &buildAutopilotPath(world, level, levelRoot);
  if (level.introPath) {
    out.introPath = &child(world, "introPath", levelRoot, {});
    for (std::size_t i = 0; i < level.introPath->points.size(); ++i)
      child(world, "IntroPoint" + std::to_string(i), *out.introPath, level.introPath->points[i]);
  }

  buildCoins(cx, level, levelRoot, out);
  core::GameObject& kills = child(world, "KillZones", levelRoot, {});
  for (std::size_t i = 0; i < level.killZones.size(); ++i)
    out.killZones.push_back(
        &trigger(world, "KillZone" + std::to_string(i), kills, level.killZones[i], state::tags::kCollider));
  core::GameObject& cams = child(world, "CameraZones", levelRoot, {});
  for (std::size_t i = 0; i < level.cameraZones.size(); ++i) {
    const CameraZone& z = level.cameraZones[i];
    core::GameObject& o = trigger(world, "CameraZone" + std::to_string(i), cams, z.box, state::tags::kUntagged);
    auto& change = o.addComponent<CameraAngleChange>();
    change.camAngle = z.camAngle;
    change.camDistance = z.camDistance;
    change.changeHeight = z.changeHeight;
    change.changeDistance = z.changeDistance;
    out.cameraZones.push_back(&o);
  }
  buildFinish(cx, level, levelRoot, out);
  return out;
}

LoadResult<StuntTrack> loadStuntLevel(core::World& world, const std::filesystem::path& assetsDir, int levelNumber,
                                      core::GameObject& levelRoot) {
  LoadResult<LevelData> data = loadLevel(stuntLevelPath(assetsDir, levelNumber));
  if (!data) {
    core::logError("level {} refused: {}", levelNumber, data.error);
    return {std::nullopt, data.error};
  }
  return {buildStuntLevel(world, *data, levelRoot), {}};
}

// Fast enough for the level's hardest jump with a margin, no faster: at its default 120 km/h
// the driver runs wide out of the banked turns.
float autopilotSpeedKmh(const LevelData& data) {
  float hardest = 0.0f;
  for (const JumpFacts& j : describeCourse(data).jumps) hardest = std::max(hardest, j.minSpeedKmh);
  // 8 km/h over the slowest clearing speed sits in every landing's 20 km/h window; below 60 km/h
  // the driver would crawl the easy levels.
  return std::clamp(hardest + 8.0f, 60.0f, 120.0f);
}

}  // namespace velmora::game::level
