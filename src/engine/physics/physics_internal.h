#pragma once
// Private to the physics module: the record that ties a Bullet collision object to the scene
// object that gets its reports, and the glm/Bullet conversions.
#include <cstdint>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"

namespace velmora::engine::physics {
class RigidBody;
class Collider;
}  // namespace velmora::engine::physics

namespace velmora::engine::physics::detail {

// Bits of btCollisionObject::getUserIndex2(); getUserIndex() holds the layer.
inline constexpr int kTriggerFlag = 1;

struct PhysicsObject {
  btCollisionObject* object = nullptr;
  core::GameObject* owner = nullptr;  // receives the reports
  RigidBody* body = nullptr;          // set for bodies
  Collider* collider = nullptr;       // set for static colliders and triggers
  int layer = 0;
  bool inWorld = false;
  // Bodies: the pose at the start of the last step, where Bullet's collision detection saw it
  // (the step moves the body afterwards); trigger overlaps are judged there too.
  btTransform poseAtDetection = btTransform::getIdentity();
  // Static colliders a wheel stands on: their leaf in the world's tree of wheel surfaces.
  btDbvtNode* wheelLeaf = nullptr;
};

inline PhysicsObject* recordOf(const btCollisionObject* o) {
  return o ? static_cast<PhysicsObject*>(o->getUserPointer()) : nullptr;
}

inline btVector3 toBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat toGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform toBt(const glm::vec3& p, const glm::quat& q) { return btTransform(toBt(q), toBt(p)); }

// The first body at or above an object, whether it is enabled or not: the body a collider on
// that object belongs to.
RigidBody* nearestBody(const core::GameObject& object);

}  // namespace velmora::engine::physics::detail
