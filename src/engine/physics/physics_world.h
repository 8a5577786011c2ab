#pragma once
// The physics of the running scene on Bullet: one dynamics world, stepped only by the engine's
// fixed 0.02 s steps (time scale 0 means no steps, so the world freezes). After each step it
// writes body poses back to their objects and reports triggers and contacts to the components
// of both objects, collected during the step and dispatched after it.
//
// Who gets the reports: the object of the RigidBody that owns a collider (a collider on a child
// object belongs to the nearest body above it), or the collider's own object when it has no
// body. So a car with several colliders enters a trigger once, and `other` is the car's object.
//
// The app registers it: world.addSystem(&physics); world.provide<PhysicsWorld>(&physics).
#include <cstdint>
#include <memory>
#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/physics/layers.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;

namespace velmora::engine::physics {

class RigidBody;
class Collider;

struct RaycastHit {
  glm::vec3 point{0.0f};               // world position, metres
  glm::vec3 normal{0.0f};              // surface normal at the point
  float distanceMetres = 0.0f;         // from the ray's origin
  core::Ref<core::GameObject> object;  // the object of the collider that was hit
  core::Ref<RigidBody> body;           // its body, empty for static colliders
};

class PhysicsWorld : public core::System {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void setGravity(glm::vec3 metresPerSecondSquared);  // default (0, -core::kGravity, 0)
  glm::vec3 gravity() const;

  // The closest collider along the ray within maxDistanceMetres on the given layers; triggers only when asked.
  std::optional<RaycastHit> raycast(glm::vec3 origin, glm::vec3 direction, float maxDistanceMetres,
                                    std::uint32_t layerMask = kAllLayers, bool hitTriggers = false) const;

  // A wheel's ray from `from` to `to` for the car whose chassis is `self`: the closest of what a
  // wheel stands on, on layers that collide with the chassis's. That is the ground and the track
  // (colliders made with wheelsStandOnIt, found through a tree of their own) and the other bodies
  // (a car landing on another stands on it); never triggers, the car itself or other scenery
  // (rails, houses, rocks, walls), which the chassis meets. The fraction is of the way to `to`.
  struct SurfaceHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float fraction = 1.0f;
  };
  std::optional<SurfaceHit> castWheelRay(glm::vec3 from, glm::vec3 to, const btCollisionObject& self) const;

  int bodyCount() const;                             // rigid bodies in the world
  std::int64_t stepCount() const { return steps_; }  // steps taken since creation

  // The Bullet world itself, for the vehicle package's raycast vehicles.
  btDiscreteDynamicsWorld& bulletWorld();

  // core::System
  void physicsStep(float deltaSeconds) override;
  void sceneUnloading() override;
  void sceneLoaded() override;

  struct Impl;  // private, in physics_world.cpp

 private:
  friend class RigidBody;
  friend class Collider;
  friend void place(core::GameObject&, glm::vec3, glm::quat, bool);

  void addBody(RigidBody& body);       // the body joins the world
  void removeBody(RigidBody& body);    // leaves; reports exits if its object has nothing left here
  void addStatic(Collider& collider);  // static colliders and triggers
  void removeStatic(Collider& collider);
  void staticMoved(Collider& collider);  // after its pose or shape changed
  void refreshBody(RigidBody& body);     // after a change of shape, mass or kind

  std::unique_ptr<Impl> impl_;
  std::int64_t steps_ = 0;
};

// Puts an object at a world pose at once, moving its body (or static colliders) with it; the
// body's velocity becomes zero unless keepVelocity. The next step reports the triggers and
// contacts that the new place causes. This is what `place NAME at TARGET` calls.
void place(core::GameObject& object, glm::vec3 position, glm::quat rotation, bool keepVelocity = false);

}  // namespace velmora::engine::physics
