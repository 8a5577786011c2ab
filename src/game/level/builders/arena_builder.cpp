/*
 * Builds one derby arena under the level root and returns raw pointers to the objects it made. The
 * track pieces come first, from buildTrackPieces; the ground, fall zones, hazards, spawn poses and
 * point lists follow within one BuildScope. The lists filled by the loops over the level data keep
 * its order, so path 2 in the data is waypoints[2] in the result. Coin fields and rocket places
 * hang straight from the level root, while the other kinds of spot have a group object.
 */
#include "game/level/builders/arena_builder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "game/level/builders/track_builder.h"
#include "game/state/layers.h"

namespace velmora::game::level {

namespace core = engine::core;
namespace physics = engine::physics;
namespace render = engine::render;

namespace {

// The ground is a picture far under the arena: a car that gets there has long met a fall zone.
constexpr float kGroundBelowMetres = 25.0f;
constexpr float kGroundSizeMetres = 1200.0f;
// Hazards are low blocks striped black and red, so a player reads them as "do not touch".
constexpr glm::vec4 kHazardColour{0.75f, 0.08f, 0.06f, 1.0f};

// The pose is local to the parent, and the euler angles are in degrees, as pointList passes them.
core::GameObject& at(core::World& world, std::string name, core::GameObject& parent, glm::vec3 position,
                     glm::vec3 euler = glm::vec3(0.0f)) {
  core::GameObject& o = world.createObject(std::move(name), &parent);
  o.transform().setLocalPosition(position);
  o.transform().setLocalRotation(core::Transform::fromEuler(euler));
  return o;
}

// Makes one parent object with a child for each point, Point0 onwards. An empty list still gives a
// parent without children, so the caller's indexes stay in step with the data.
core::GameObject& pointList(core::World& world, const std::string& name, core::GameObject& parent,
                            const std::vector<glm::vec3>& points) {
  core::GameObject& list = world.createObject(name, &parent);
  for (std::size_t i = 0; i < points.size(); ++i) {
    glm::vec3 facing(0.0f);
    // Each point faces the next, so a car put back on its path looks along it.
    const glm::vec3 next = points[(i + 1) % points.size()] - points[i];
    // The last point wraps round to the first, so the path reads as a closed loop. Yaw is measured
    // from +Z towards +X: a next point 5 m along +X gives atan2(5, 0), which is 90 degrees. Height
    // is ignored. When the next point is a millimetre or less away on the level, as for a lone
    // point that is its own next, there is no useful direction and yaw stays 0.
    if (glm::length(glm::vec2(next.x, next.z)) > 1e-3f) facing.y = glm::degrees(std::atan2(next.x, next.z));
    at(world, "Point" + std::to_string(i), list, points[i], facing);
  }
  return list;
}

}  // namespace

DerbyArena buildDerbyArena(core::World& world, const DerbyLevelData& level, core::GameObject& levelRoot) {
  DerbyArena out;
  core::GameObject& arena = world.createObject("Arena", &levelRoot);
  out.pieces = buildTrackPieces(world, level.pieces, arena, level.name);
  core::World::BuildScope scope(world);
  // The surfaces take the arena's material at start; the renderer merges them again then.
  for (core::GameObject* p : out.pieces) out.surfaces.push_back(p->getComponent<render::MeshRenderer>());

  // The lowest piece's origin sets the ground's height, so the ground follows the arena wherever
  // it is built: a lowest piece at y = -3 puts the ground at -28. Piece sizes play no part in
  // this, and the level needs at least one piece.
  float lowest = std::numeric_limits<float>::max();
  for (const Piece& p : level.pieces) lowest = std::min(lowest, p.position.y);
  core::GameObject& ground = at(world, "Ground", levelRoot, {0.0f, lowest - kGroundBelowMetres, 0.0f});
  ground.transform().setLocalScale({kGroundSizeMetres, 1.0f, kGroundSizeMetres});
  // The ground gets a renderer and no collider, so it is there to be seen, not to be stood on.
  ground
      .addComponent<render::MeshRenderer>(render::planeMesh(),
                                          render::makeMaterial("DerbyGround", {0.42f, 0.37f, 0.3f, 1.0f}))
      .isStatic = true;

  core::GameObject& falls = world.createObject("FallZones", &levelRoot);
  for (std::size_t i = 0; i < level.fallZones.size(); ++i) {
    const Box& b = level.fallZones[i];
    core::GameObject& z = at(world, "FallZone" + std::to_string(i), falls, b.position, b.rotation);
    z.setTag(state::tags::kCollider);
    // A trigger reports the contact but lets the car fall on through; a solid box would catch it.
    z.addComponent<physics::BoxCollider>(b.size, physics::ColliderDefinition{.isTrigger = true});
    out.fallZones.push_back(&z);
  }
  core::GameObject& hazards = world.createObject("Hazards", &levelRoot);
  // One material serves all hazards of this arena, so a change to it shows on every block.
  const render::SharedMaterial hazardLook = render::makeMaterial("DerbyHazard", kHazardColour);
  for (std::size_t i = 0; i < level.hazards.size(); ++i) {
    const Box& b = level.hazards[i];
    core::GameObject& h = at(world, "Hazard" + std::to_string(i), hazards, b.position, b.rotation);
    h.setTag(state::tags::kDestructor);
    // A block of the arena like the track's own: a car pushed onto one stands on its wheels.
    h.addComponent<physics::BoxCollider>(b.size, physics::ColliderDefinition{.wheelsStandOnIt = true});
    // The collider takes its size as numbers, the picture takes it as a scale. The scale sits on a
    // child object so that the hazard's own transform is left unscaled.
    core::GameObject& look = world.createObject("HazardLook", &h);
    look.transform().setLocalScale(b.size);
    look.addComponent<render::MeshRenderer>(render::boxMesh(), hazardLook);
    out.hazards.push_back(&h);
  }

  // Spawn and health points are bare poses: objects with a position and a rotation and no
  // component added here.
  core::GameObject& spawns = world.createObject("spawnPoint", &levelRoot);
  for (std::size_t i = 0; i < level.spawnPoint.size(); ++i)
    out.spawnPoints.push_back(
        &at(world, "Spawn" + std::to_string(i), spawns, level.spawnPoint[i].position, level.spawnPoint[i].rotation));
  core::GameObject& health = world.createObject("HealthSpawnPoint", &levelRoot);
  for (std::size_t i = 0; i < level.HealthSpawnPoint.size(); ++i)
    out.healthPoints.push_back(&at(world, "Health" + std::to_string(i), health, level.HealthSpawnPoint[i].position,
                                   level.HealthSpawnPoint[i].rotation));
  // Only the parent of each point list is returned; the points are reached as its children, in
  // path order.
  core::GameObject& paths = world.createObject("waypoints", &levelRoot);
  for (std::size_t i = 0; i < level.waypoints.size(); ++i)
    out.waypoints.push_back(&pointList(world, "Path" + std::to_string(i), paths, level.waypoints[i]));
  for (std::size_t i = 0; i < level.coinFields.size(); ++i)
    out.coinFields.push_back(&pointList(world, "CoinField" + std::to_string(i), levelRoot, level.coinFields[i].spots));
  for (std::size_t i = 0; i < level.rocketAmmo.size(); ++i)
    out.rocketPlaces.push_back(&pointList(world, "RocketPlaces" + std::to_string(i), levelRoot, level.rocketAmmo[i]));
  return out;
}

}  // namespace velmora::game::level
