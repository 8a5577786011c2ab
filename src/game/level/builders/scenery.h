#pragma once
// The dressing that makes a track look like a place: red and white kerbs along its edges, guard
// rails on the outside of its bends, trees, rocks and buildings on the land around it and a
// ground that runs out to the horizon. Everything of one kind is collected into one mesh with one
// shared material, so the whole dressing costs a handful of draws. Rails, tree trunks, rocks and
// buildings are solid as well (static boxes on kSolidSceneryLayer): a car glances off a rail
// and stops against a house; kerbs and leaves are pictures only. The stunt levels and the demo
// track both use it.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/state/layers.h"

namespace velmora::game::level {

using state::kSolidSceneryLayer;

// A point on a track's edge, in the dressing root's frame: the edge on the driving surface,
// the direction across the surface towards the road's middle, and the surface's up.
struct EdgeSample {
  glm::vec3 point{0.0f};
  glm::vec3 inward{1.0f, 0.0f, 0.0f};
  glm::vec3 up{0.0f, 1.0f, 0.0f};
};

// Both edges of a straight surface of half width halfWidth that runs along +Z from z0 to z1 at
// height y in a frame at (position, rotation); a sample every kerb block.
struct StraightEdges {
  std::vector<EdgeSample> left, right;
};
StraightEdges straightEdges(glm::vec3 position, glm::quat rotation, float halfWidth, float z0, float z1,
                            float y = 0.0f);

// Where nothing may stand: the land under a stretch of track from a to b (x, z), this far to
// either side of its centre line.
struct KeepClear {
  glm::vec2 a{0.0f}, b{0.0f};
  float halfWidthMetres = 0.0f;
};

class TrackDressing {
 public:
  // Builds under root (its frame is the frame of every point given here).
  TrackDressing(engine::core::World& world, engine::core::GameObject& root);
  ~TrackDressing();
  TrackDressing(const TrackDressing&) = delete;
  TrackDressing& operator=(const TrackDressing&) = delete;

  void kerb(const std::vector<EdgeSample>& edge);       // alternating red and white blocks on the edge
  void guardRail(const std::vector<EdgeSample>& edge);  // posts and a rail just outside the edge
  // A row of chevron boards behind the outer edge of a bend, from where it starts, facing
  // seenFrom (a point on the way in) with arrows the way the road turns.
  void chevrons(const std::vector<EdgeSample>& outerEdge, bool turnsRight, glm::vec3 seenFrom);
  // Trees, rocks and buildings on flat land at groundY over [areaMin, areaMax] (x, z), densest
  // near the track, never on keepClear; the same seed places the same scenery every time.
  void scatter(glm::vec2 areaMin, glm::vec2 areaMax, float groundY, const std::vector<KeepClear>& keepClear,
               std::uint32_t seed);
  // One plane of land at height y reaching far past the camera, so no edge of the ground ever
  // shows; the haze blends it into the sky. Land laid above it over [holeMin, holeMax] (x, z) is
  // left open, so those pixels are not drawn twice.
  void horizonGround(glm::vec3 centre, float y, glm::vec3 colour, glm::vec2 holeMin = {}, glm::vec2 holeMax = {});
  // Makes the objects for everything collected: one per kind.
  void finish();

 private:
  struct Parts;
  void railSolid(const EdgeSample& a, const EdgeSample& b);  // the solid of a beam from a to b
  engine::core::World& world_;
  engine::core::GameObject& root_;
  std::unique_ptr<Parts> parts_;
};

}  // namespace velmora::game::level
