/*
 * Gives each collider its Bullet shape and ties it to either a rigid body or the static world.
 * Enabling picks the route: a solid, non-mesh collider goes to the nearest body if that is active
 * and in the world, and the rest get a collision object of their own. The shape is built on first
 * use by the subclass's makeShape, with the object's scale baked in. For static colliders and
 * triggers, syncStaticPose later carries moves and scale changes to Bullet and to the wheel-ray
 * tree, so it needs joinStatic to have run first.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace velmora::engine::physics {

using detail::nearestBody;
using detail::toBt;
using detail::toGlm;

namespace {

// Bullet's default 0.04 m margin would swell hulls visibly; 1 cm keeps contacts stable.
constexpr float kHullMarginMetres = 0.01f;

// Absolute values, so a mirrored scale counts by its size: (1, -3, 2) gives 3.
float largest(glm::vec3 v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

}  // namespace

Collider::Collider(ColliderDefinition definition)
    : def_(definition), record_(std::make_unique<detail::PhysicsObject>()) {}

Collider::~Collider() {
  // Must happen while object_ and record_ still exist: removeStatic uses both, and the world holds
  // raw pointers to them.
  if (world_ && record_->inWorld) world_->removeStatic(*this);
}

// Built lazily because makeShape is virtual and cannot reach the subclass from the base
// constructor.
btCollisionShape* Collider::shape() {
  if (!shape_) shape_ = makeShape(transform().lossyScale());
  return shape_.get();
}

void Collider::onEnable() {
  PhysicsWorld* w = world().service<PhysicsWorld>();
  if (!w) {
    core::logWarn("{} on {}: no physics world in this game", typeName(), name());
    return;
  }
  world_ = w;
  if (!def_.isTrigger && canJoinBody()) {
    RigidBody* b = nearestBody(gameObject());
    if (b && b->isActiveAndEnabled() && b->inWorld()) {
      b->attachCollider(*this);
      return;
    }
  } else if (!def_.isTrigger && nearestBody(gameObject())) {
    core::logWarn("{} on {}: mesh colliders stay static and do not move with a body", typeName(), name());
  }
  // Also the route for a solid collider whose body is inactive or not yet in the world.
  joinStatic(*w);
}

void Collider::onDisable() {
  // A collider that is part of a body has no static entry to remove; the body takes it out of its
  // own shape.
  if (body_) {
    body_->detachCollider(*this);
    return;
  }
  leaveStatic();
}

void Collider::joinStatic(PhysicsWorld& world) {
  world_ = &world;
  // Made once and reused when the collider is enabled again; the user pointer is how recordOf gets
  // from Bullet back to the record.
  if (!object_) {
    object_ = std::make_unique<btCollisionObject>();
    object_->setCollisionShape(shape());
    object_->setUserPointer(record_.get());
  }
  record_->object = object_.get();
  record_->collider = this;
  record_->body = nullptr;
  // A trigger riding on a car reports as the car, like the car's own colliders.
  RigidBody* b = def_.isTrigger ? nearestBody(gameObject()) : nullptr;
  record_->owner = b ? &b->gameObject() : &gameObject();
  // The layer is that of the collider's own object, even when the owner above is the car.
  record_->layer = gameObject().layer();
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (def_.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  object_->setCollisionFlags(flags);
  // Layer and trigger bit must be set before addStatic, since the broadphase filter reads them as
  // soon as the proxy is made.
  object_->setUserIndex(record_->layer);
  object_->setUserIndex2(def_.isTrigger ? detail::kTriggerFlag : 0);
  object_->setFriction(def_.friction);
  object_->setRestitution(def_.restitution);
  // Scenery sleeps: Bullet then tests it only against bodies that are awake.
  object_->forceActivationState(ISLAND_SLEEPING);
  // The baseline that syncStaticPose compares against to skip colliders that have not moved.
  syncedPosition_ = transform().position();
  syncedRotation_ = transform().rotation();
  syncedScale_ = transform().lossyScale();
  object_->setWorldTransform(toBt(transform().transformPoint(def_.centreMetres), syncedRotation_));
  world.addStatic(*this);
}

void Collider::leaveStatic() {
  if (world_ && record_->inWorld) world_->removeStatic(*this);
}

// Called for triggers before every step, and by place() for any static collider it moves.
void Collider::syncStaticPose() {
  const glm::vec3 p = transform().position();
  const glm::quat r = transform().rotation();
  const glm::vec3 scale = transform().lossyScale();
  if (p == syncedPosition_ && r == syncedRotation_ && scale == syncedScale_) return;
  syncedPosition_ = p;
  syncedRotation_ = r;
  if (scale != syncedScale_) {
    // A zone that grows or shrinks (the online arena's closing box) takes its new size.
    syncedScale_ = scale;
    std::unique_ptr<btCollisionShape> resized = makeShape(scale);
    // The object is switched to the new shape before the assignment below frees the old one, so it
    // never points at a deleted shape.
    object_->setCollisionShape(resized.get());
    shape_ = std::move(resized);
  }
  object_->setWorldTransform(toBt(transform().transformPoint(def_.centreMetres), r));
  // The world does not refresh the boxes of sleeping objects by itself, so without this the
  // broadphase would go on looking in the old place. It reads the transform set just above, as
  // does staticMoved.
  world_->bulletWorld().updateSingleAabb(object_.get());
  world_->staticMoved(*this);
}

BoxCollider::BoxCollider(glm::vec3 sizeMetres, ColliderDefinition definition)
    : Collider(definition), size_(sizeMetres) {}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(glm::vec3 scale) const {
  // Bullet takes half extents, which must not be negative: size (2, 1, 4) at scale (-1, 1, 1)
  // gives (1, 0.5, 2).
  return std::make_unique<btBoxShape>(toBt(glm::abs(size_ * scale) * 0.5f));
}

SphereCollider::SphereCollider(float radiusMetres, ColliderDefinition definition)
    : Collider(definition), radius_(radiusMetres) {}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(glm::vec3 scale) const {
  // A Bullet sphere cannot be stretched, so an uneven scale uses its largest axis: radius 0.5 at
  // (1, 3, 2) becomes 1.5.
  return std::make_unique<btSphereShape>(radius_ * largest(scale));
}

CapsuleCollider::CapsuleCollider(float radiusMetres, float heightMetres, ColliderDefinition definition)
    : Collider(definition), radius_(radiusMetres), height_(heightMetres) {}

// Radius 0.5 and height 2 at scale 1 leave a straight part of 1. With height 0.8 the difference is
// -0.2, which is clamped to 0 and leaves a sphere of radius 0.5, taller than asked.
std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(glm::vec3 scale) const {
  const float r = radius_ * std::max(std::abs(scale.x), std::abs(scale.z));
  const float h = height_ * std::abs(scale.y);
  // Bullet measures the straight part between the two cap centres.
  return std::make_unique<btCapsuleShape>(r, std::max(0.0f, h - 2.0f * r));
}

ConvexHullCollider::ConvexHullCollider(std::vector<glm::vec3> pointsMetres, ColliderDefinition definition)
    : Collider(definition), points_(std::move(pointsMetres)) {}

std::unique_ptr<btCollisionShape> ConvexHullCollider::makeShape(glm::vec3 scale) const {
  auto hull = std::make_unique<btConvexHullShape>();
  // Passing false puts off the bounds update, which is then done once after the last point.
  for (const glm::vec3& p : points_) hull->addPoint(toBt(p * scale), false);
  hull->recalcLocalAabb();
  hull->setMargin(kHullMarginMetres);
  return hull;
}

struct MeshCollider::MeshData {
  // 32-bit indices, and three-component vertices without padding.
  btTriangleMesh mesh{true, false};
};

MeshCollider::MeshCollider(std::vector<glm::vec3> verticesMetres, std::vector<std::uint32_t> indices,
                           ColliderDefinition definition)
    : Collider(definition), vertices_(std::move(verticesMetres)), indices_(std::move(indices)) {}

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(glm::vec3 scale) const {
  mesh_ = std::make_shared<MeshData>();
  // Leftover indices that do not fill a triangle are ignored: 7 indices give two triangles.
  for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
    const auto a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
    // Only the bad triangle is dropped; the rest of the mesh is still built.
    if (a >= vertices_.size() || b >= vertices_.size() || c >= vertices_.size()) {
      core::logWarn("MeshCollider on {}: triangle {} points past the vertex list", name(), i / 3);
      continue;
    }
    mesh_->mesh.addTriangle(toBt(vertices_[a] * scale), toBt(vertices_[b] * scale), toBt(vertices_[c] * scale));
  }
  if (mesh_->mesh.getNumTriangles() == 0) {
    // Bullet cannot build a tree of nothing; a mesh without triangles is an empty shape.
    return std::make_unique<btEmptyShape>();
  }
  // The shape keeps only a pointer to the triangles, which is why mesh_ holds them. The flags ask
  // for quantized bounds and for the tree to be built now.
  return std::make_unique<btBvhTriangleMeshShape>(&mesh_->mesh, true, true);
}

MeshCollider& addFlatGround(core::GameObject& object, float sizeMetres, int cellsPerSide,
                            ColliderDefinition definition) {
  // Zero or negative counts become one cell, which also keeps the division below valid.
  const int n = std::max(1, cellsPerSide);
  const float half = sizeMetres * 0.5f;
  const float cell = sizeMetres / static_cast<float>(n);
  std::vector<glm::vec3> vertices;
  std::vector<std::uint32_t> indices;
  // Size 10 with 2 cells gives 3 by 3 vertices at -5, 0 and 5 on each axis.
  for (int z = 0; z <= n; ++z) {
    for (int x = 0; x <= n; ++x) vertices.emplace_back(-half + x * cell, 0.0f, -half + z * cell);
  }
  // Row by row, matching the order the vertices were added: with n = 2, at(1, 2) is 2 * 3 + 1 = 7.
  const auto at = [n](int x, int z) { return static_cast<std::uint32_t>(z * (n + 1) + x); };
  for (int z = 0; z < n; ++z) {
    for (int x = 0; x < n; ++x) {
      // Both triangles of a cell are wound so that their normals point up, along +Y; keep the
      // index order when changing the split.
      indices.insert(indices.end(), {at(x, z), at(x, z + 1), at(x + 1, z)});
      indices.insert(indices.end(), {at(x + 1, z), at(x, z + 1), at(x + 1, z + 1)});
    }
  }
  // Overrides the caller's value; addStatic reads it to put the ground into the wheel-ray tree.
  definition.wheelsStandOnIt = true;
  return object.addComponent<MeshCollider>(std::move(vertices), std::move(indices), definition);
}

}  // namespace velmora::engine::physics
