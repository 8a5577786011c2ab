#pragma once
// Colliders: the shapes of bodies, static scenery and trigger zones. A collider joins the body on
// its object or on the nearest parent; without one it is static scenery. Triggers report enter and
// exit but never push; they follow their object's transform at every step. Mesh colliders are
// always static (track pieces such as ramps). Sizes are in the object's frame, before its scale.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"

class btCollisionShape;
class btCollisionObject;

namespace velmora::engine::physics {

class PhysicsWorld;
class RigidBody;
namespace detail {
struct PhysicsObject;
}

struct ColliderDefinition {
  glm::vec3 centreMetres{0.0f};  // offset in the object's frame
  bool isTrigger = false;
  float friction = 0.6f;     // Bullet's dry friction coefficient
  float restitution = 0.0f;  // bounciness, 0 to 1
  // A wheel stands on it: the ground and the track's pieces. Cars' wheel rays test only these
  // (static, not triggers), through a tree of their own; everything else a car meets (rails,
  // houses, rocks, walls, hazards, other cars) leaves it unset and is met by the chassis.
  bool wheelsStandOnIt = false;
};

class Collider : public core::Component {
 public:
  explicit Collider(ColliderDefinition definition);
  ~Collider() override;

  bool isTrigger() const { return def_.isTrigger; }
  const ColliderDefinition& definition() const { return def_; }
  RigidBody* attachedBody() const { return body_; }  // the body it is part of, or nullptr

 protected:
  void onEnable() override;
  void onDisable() override;
  // The Bullet shape at this object scale; owned by the collider.
  virtual std::unique_ptr<btCollisionShape> makeShape(glm::vec3 scale) const = 0;
  // Mesh colliders never join a body.
  virtual bool canJoinBody() const { return true; }

 private:
  friend class RigidBody;
  friend class PhysicsWorld;
  friend void place(core::GameObject&, glm::vec3, glm::quat, bool);

  void joinStatic(PhysicsWorld& world);
  void leaveStatic();
  void syncStaticPose();
  btCollisionShape* shape();

  ColliderDefinition def_;
  std::unique_ptr<btCollisionShape> shape_;
  std::unique_ptr<btCollisionObject> object_;  // when static or a trigger
  std::unique_ptr<detail::PhysicsObject> record_;
  PhysicsWorld* world_ = nullptr;
  RigidBody* body_ = nullptr;
  glm::vec3 syncedPosition_{0.0f};
  glm::quat syncedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 syncedScale_{1.0f};
};

class BoxCollider : public Collider {
  VELMORA_COMPONENT(BoxCollider)
 public:
  explicit BoxCollider(glm::vec3 sizeMetres, ColliderDefinition definition = {});
  glm::vec3 sizeMetres() const { return size_; }

 protected:
  std::unique_ptr<btCollisionShape> makeShape(glm::vec3 scale) const override;

 private:
  glm::vec3 size_;
};

class SphereCollider : public Collider {
  VELMORA_COMPONENT(SphereCollider)
 public:
  explicit SphereCollider(float radiusMetres, ColliderDefinition definition = {});

 protected:
  std::unique_ptr<btCollisionShape> makeShape(glm::vec3 scale) const override;

 private:
  float radius_;
};

// Upright along the object's Y axis; heightMetres includes both end caps.
class CapsuleCollider : public Collider {
  VELMORA_COMPONENT(CapsuleCollider)
 public:
  CapsuleCollider(float radiusMetres, float heightMetres, ColliderDefinition definition = {});

 protected:
  std::unique_ptr<btCollisionShape> makeShape(glm::vec3 scale) const override;

 private:
  float radius_;
  float height_;
};

// The convex hull of the given points (a car body, a rock).
class ConvexHullCollider : public Collider {
  VELMORA_COMPONENT(ConvexHullCollider)
 public:
  explicit ConvexHullCollider(std::vector<glm::vec3> pointsMetres, ColliderDefinition definition = {});

 protected:
  std::unique_ptr<btCollisionShape> makeShape(glm::vec3 scale) const override;

 private:
  std::vector<glm::vec3> points_;
};

// A static triangle mesh: ground, ramps, track pieces. Three indices per triangle.
class MeshCollider : public Collider {
  VELMORA_COMPONENT(MeshCollider)
 public:
  MeshCollider(std::vector<glm::vec3> verticesMetres, std::vector<std::uint32_t> indices,
               ColliderDefinition definition = {});

 protected:
  std::unique_ptr<btCollisionShape> makeShape(glm::vec3 scale) const override;
  bool canJoinBody() const override { return false; }

 private:
  struct MeshData;
  std::vector<glm::vec3> vertices_;
  std::vector<std::uint32_t> indices_;
  mutable std::shared_ptr<MeshData> mesh_;  // Bullet's mesh view must outlive the shape
};

// A flat square of ground made of triangles, centred on the object; triangle meshes keep the
// wheels' raycasts exact where big boxes do not. cellsPerSide splits it for large areas. Wheels
// stand on it whatever the definition says.
MeshCollider& addFlatGround(core::GameObject& object, float sizeMetres, int cellsPerSide = 1,
                            ColliderDefinition definition = {});

}  // namespace velmora::engine::physics
