/*
 * Ties a game object's transform to a Bullet body whose compound shape is built from the colliders
 * that belong to it. onEnable gathers them, sets shape and mass and joins the world; onDisable
 * undoes this. Bullet places a body by its centre of mass, so readPoseFromTransform and
 * syncAfterStep convert between that point and the object's origin. syncBeforeStep carries
 * transform changes into Bullet and syncAfterStep carries results back; the pose remembered at
 * each write tells game code's moves from the simulation's. def_ holds the settings from which
 * Bullet's state is set again after a change.
 */
#include "engine/physics/rigid_body.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"

namespace velmora::engine::physics {

using detail::nearestBody;
using detail::toBt;
using detail::toGlm;

namespace {

// The lightest body Bullet treats as dynamic; a zero mass would silently make it static.
constexpr float kMinMassKg = 0.001f;

}  // namespace

// The motion state is null because the sync methods carry poses both ways. The inertia starts at
// zero until updateMassProps computes it from the shape.
RigidBody::RigidBody(BodyDefinition definition)
    : def_(definition),
      compound_(std::make_unique<btCompoundShape>(false)),
      record_(std::make_unique<detail::PhysicsObject>()) {
  btRigidBody::btRigidBodyConstructionInfo info(std::max(def_.massKg, kMinMassKg), nullptr, compound_.get());
  body_ = std::make_unique<btRigidBody>(info);
  body_->setUserPointer(record_.get());
  record_->object = body_.get();
  record_->body = this;
  body_->setDamping(def_.linearDamping, def_.angularDamping);
}

// The Bullet world must let go of the body before its memory is freed, and the colliders must not
// keep a pointer to it.
RigidBody::~RigidBody() {
  if (world_ && record_->inWorld) world_->removeBody(*this);
  for (Collider* c : colliders_) c->body_ = nullptr;
}

bool RigidBody::inWorld() const { return record_->inWorld; }

void RigidBody::onEnable() {
  world_ = world().service<PhysicsWorld>();
  if (!world_) {
    core::logWarn("RigidBody on {}: no physics world in this game", name());
    return;
  }
  record_->owner = &gameObject();
  record_->layer = gameObject().layer();
  body_->setUserIndex(record_->layer);
  body_->setUserIndex2(0);

  colliders_.clear();
  for (Collider* c : gameObject().getComponentsInChildren<Collider>()) {
    if (!c->isActiveAndEnabled() || c->isTrigger() || !c->canJoinBody()) continue;
    // A collider below a nested RigidBody belongs to that body, so it is passed over here.
    if (nearestBody(c->gameObject()) != this) continue;
    // A wheel that gets its own body leaves the car's shape.
    if (c->body_ && c->body_ != this) c->body_->detachCollider(*c);
    // A collider that stands in the world as a static object leaves it first, or it would be there
    // twice: alone and as part of the compound.
    if (c->record_->inWorld) c->leaveStatic();
    c->body_ = this;
    colliders_.push_back(c);
  }
  rebuildShape();
  updateMassProps();
  readPoseFromTransform();
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  world_->addBody(*this);
  // Bullet gives a joining dynamic body the world's gravity, so the body's own switch is applied
  // after addBody.
  setUseGravity(def_.useGravity);
  applyLocks();
  if (def_.continuousCollision) {
    btVector3 mn, mx;
    // Both values scale with half the diagonal of the shape's bounds. Bounds of 2 by 2 by 1 metres
    // have a diagonal of 3, so size is 1.5, the motion threshold 0.75 and the swept radius 0.6.
    compound_->getAabb(btTransform::getIdentity(), mn, mx);
    const float size = (mx - mn).length() * 0.5f;
    body_->setCcdMotionThreshold(size * 0.5f);
    body_->setCcdSweptSphereRadius(size * 0.4f);
  }
  rememberWrittenPose();
}

void RigidBody::onDisable() {
  // When onEnable found no physics world, nothing was added and there is nothing to undo.
  if (!world_ || !record_->inWorld) return;
  world_->removeBody(*this);
  // Colliders stay as static scenery only when just this component was switched off; when the
  // whole object goes, they are about to leave too.
  const bool objectLeaving = !gameObject().activeInHierarchy() || gameObject().isPendingDestroy();
  std::vector<Collider*> old;
  old.swap(colliders_);
  for (Collider* c : old) c->body_ = nullptr;
  // With colliders_ now empty this drops every child, so the compound holds no shape that a
  // collider takes back into the static world.
  rebuildShape();
  if (!objectLeaving) {
    for (Collider* c : old) {
      if (c->isActiveAndEnabled()) c->joinStatic(*world_);
    }
  }
}

void RigidBody::attachCollider(Collider& c) {
  // A second attach of the same collider changes nothing; otherwise its shape would be in the
  // compound twice.
  if (std::find(colliders_.begin(), colliders_.end(), &c) != colliders_.end()) return;
  if (c.record_->inWorld) c.leaveStatic();
  c.body_ = this;
  colliders_.push_back(&c);
  rebuildShape();
  updateMassProps();
  if (record_->inWorld) world_->refreshBody(*this);
}

void RigidBody::detachCollider(Collider& c) {
  c.body_ = nullptr;
  auto it = std::find(colliders_.begin(), colliders_.end(), &c);
  if (it == colliders_.end()) return;
  colliders_.erase(it);
  rebuildShape();
  updateMassProps();
  if (record_->inWorld) world_->refreshBody(*this);
}

void RigidBody::rebuildShape() {
  while (compound_->getNumChildShapes() > 0) compound_->removeChildShapeByIndex(compound_->getNumChildShapes() - 1);
  if (colliders_.empty()) return;
  const glm::vec3 bodyPos = transform().position();
  const glm::quat inv = glm::conjugate(transform().rotation());
  for (Collider* c : colliders_) {
    btCollisionShape* s = c->shape();
    s->setUserPointer(c);
    const glm::vec3 centre = c->transform().transformPoint(c->definition().centreMetres);
    // Child shapes are placed relative to the centre of mass. For an unrotated body at (10, 0, 0)
    // with its centre of mass at (0, 0.25, 0), a collider centred at (10, 1, 0) in the world lands
    // at (0, 0.75, 0).
    const glm::vec3 local = inv * (centre - bodyPos) - def_.centreOfMassMetres;
    compound_->addChildShape(toBt(local, inv * c->transform().rotation()), s);
  }
  compound_->recalculateLocalAabb();
  // Bullet keeps one friction per body; the first collider's (the chassis of a car) stands for all.
  body_->setFriction(colliders_.front()->definition().friction);
  body_->setRestitution(colliders_.front()->definition().restitution);
}

void RigidBody::updateMassProps() {
  if (def_.kinematic) {
    body_->setMassProps(0.0f, btVector3(0, 0, 0));
    // setMassProps with zero mass marks the body static, so the flags are corrected after it, not
    // before.
    body_->setCollisionFlags((body_->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                             ~btCollisionObject::CF_STATIC_OBJECT);
    body_->forceActivationState(DISABLE_DEACTIVATION);
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
  } else {
    const float m = std::max(def_.massKg, kMinMassKg);
    // The fallback factor below is a solid ball's 0.4 × r² with r = 0.5, which is 0.1; a 10 kg
    // body gets 1 kg m² about each axis.
    btVector3 inertia(0, 0, 0);
    if (compound_->getNumChildShapes() > 0) {
      compound_->calculateLocalInertia(m, inertia);
    } else {
      // A body without colliders still turns: treat it as a solid ball of 0.5 m radius.
      inertia.setValue(0.1f * m, 0.1f * m, 0.1f * m);
    }
    body_->setCollisionFlags(body_->getCollisionFlags() &
                             ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT));
    body_->setMassProps(m, inertia);
    // setMassProps stores only the local inertia; this turns it into the world tensor for the
    // current rotation.
    body_->updateInertiaTensor();
    // forceActivationState is needed because plain setActivationState does not leave
    // DISABLE_DEACTIVATION, the state a kinematic body was in.
    body_->forceActivationState(def_.canSleep ? ACTIVE_TAG : DISABLE_DEACTIVATION);
    body_->activate(true);
  }
  // setMassProps resets the gravity force from the stored acceleration; keep our switch.
  if (world_ && record_->inWorld) setUseGravity(def_.useGravity);
}

void RigidBody::applyLocks() {
  const AxisLocks& l = def_.locks;
  // A locked axis gets factor 0 and a free one 1, so locking only positionX gives (0, 1, 1).
  // Multiplying the current velocities as well stops motion already under way on a locked axis.
  const btVector3 lin(l.positionX ? 0.0f : 1.0f, l.positionY ? 0.0f : 1.0f, l.positionZ ? 0.0f : 1.0f);
  const btVector3 ang(l.rotationX ? 0.0f : 1.0f, l.rotationY ? 0.0f : 1.0f, l.rotationZ ? 0.0f : 1.0f);
  body_->setLinearFactor(lin);
  body_->setAngularFactor(ang);
  body_->setLinearVelocity(body_->getLinearVelocity() * lin);
  body_->setAngularVelocity(body_->getAngularVelocity() * ang);
  body_->activate(true);
}

void RigidBody::setMassKg(float massKg) {
  def_.massKg = massKg;
  updateMassProps();
}

// The child offsets, the inertia and the body's origin all depend on this point, so all three are
// redone; the object's transform stays where it is.
void RigidBody::setCentreOfMassMetres(glm::vec3 local) {
  def_.centreOfMassMetres = local;
  rebuildShape();
  updateMassProps();
  readPoseFromTransform();
  if (record_->inWorld) world_->refreshBody(*this);
}

glm::vec3 RigidBody::velocity() const { return toGlm(body_->getLinearVelocity()); }

void RigidBody::setVelocity(glm::vec3 v) {
  // A kinematic body's velocity is derived from its transform in syncBeforeStep, so a value set
  // here would not last.
  if (def_.kinematic) return;
  body_->setLinearVelocity(toBt(v) * body_->getLinearFactor());
  body_->activate(true);
}

glm::vec3 RigidBody::angularVelocity() const { return toGlm(body_->getAngularVelocity()); }

void RigidBody::setAngularVelocity(glm::vec3 w) {
  if (def_.kinematic) return;
  body_->setAngularVelocity(toBt(w) * body_->getAngularFactor());
  body_->activate(true);
}

void RigidBody::addVelocityChange(glm::vec3 dv) {
  if (def_.kinematic) return;
  // Dividing by the inverse mass gives the impulse for the wanted change: 2 m/s on 1000 kg is 2000
  // N s. A kinematic body has inverse mass 0, which the check above keeps out of the division.
  body_->applyCentralImpulse(toBt(dv) / body_->getInvMass());
  body_->activate(true);
}

void RigidBody::addVelocityChangeAtPoint(glm::vec3 dv, glm::vec3 worldPoint) {
  if (def_.kinematic) return;
  // Bullet wants the offset from the centre of mass, in world axes; the farther the push passes
  // from that centre, the more spin it adds.
  const btVector3 rel = toBt(worldPoint) - body_->getCenterOfMassPosition();
  body_->applyImpulse(toBt(dv) / body_->getInvMass(), rel);
  body_->activate(true);
}

void RigidBody::addForce(glm::vec3 newtons) {
  if (def_.kinematic) return;
  body_->applyCentralForce(toBt(newtons));
  body_->activate(true);
}

void RigidBody::setKinematic(bool kinematic) {
  if (def_.kinematic == kinematic) return;
  def_.kinematic = kinematic;
  updateMassProps();
  // The world is told after the mass and flags have changed, so it sees the new kind of body.
  if (record_->inWorld) world_->refreshBody(*this);
  applyLocks();
  rememberWrittenPose();
}

void RigidBody::setUseGravity(bool useGravity) {
  def_.useGravity = useGravity;
  int flags = body_->getFlags();
  flags = useGravity ? (flags & ~BT_DISABLE_WORLD_GRAVITY) : (flags | BT_DISABLE_WORLD_GRAVITY);
  body_->setFlags(flags);
  // Before the first onEnable there is no world to ask, so gravity is zero until onEnable calls
  // this again.
  const btVector3 g = (useGravity && world_) ? world_->bulletWorld().getGravity() : btVector3(0, 0, 0);
  body_->setGravity(g);
}

void RigidBody::setCanSleep(bool canSleep) {
  def_.canSleep = canSleep;
  // A kinematic body must stay awake; the stored choice takes effect when updateMassProps makes it
  // dynamic.
  if (!def_.kinematic) body_->forceActivationState(canSleep ? ACTIVE_TAG : DISABLE_DEACTIVATION);
}

void RigidBody::setLocks(const AxisLocks& locks) {
  def_.locks = locks;
  applyLocks();
}

void RigidBody::clearLocks() { setLocks(AxisLocks{}); }

// Works in the world or out of it. Remembering the pose at the end keeps syncBeforeStep from
// taking this move for one made by game code.
void RigidBody::teleport(glm::vec3 position, glm::quat rotation, bool keepVelocity) {
  transform().setPosition(position);
  transform().setRotation(rotation);
  readPoseFromTransform();
  if (!keepVelocity) {
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->clearForces();
  }
  body_->activate(true);
  if (record_->inWorld) world_->bulletWorld().updateSingleAabb(body_.get());
  rememberWrittenPose();
}

void RigidBody::readPoseFromTransform() {
  const glm::quat r = transform().rotation();
  const glm::vec3 p = transform().position() + r * def_.centreOfMassMetres;
  const btTransform t = toBt(p, r);
  body_->setWorldTransform(t);
  body_->setInterpolationWorldTransform(t);
}

void RigidBody::rememberWrittenPose() {
  writtenLocalPosition_ = transform().localPosition();
  writtenLocalRotation_ = transform().localRotation();
}

void RigidBody::syncBeforeStep(float deltaSeconds) {
  if (def_.kinematic) {
    // A kinematic body follows its transform; its velocity is what that move implies, so what
    // it pushes is pushed as hard as it moved.
    const btVector3 before = body_->getWorldTransform().getOrigin();
    readPoseFromTransform();
    // A move of 0.1 m in a 0.02 s step gives 5 m/s.
    const btVector3 v =
        deltaSeconds > 0.0f ? (body_->getWorldTransform().getOrigin() - before) / deltaSeconds : btVector3(0, 0, 0);
    body_->setLinearVelocity(v);
    preStepVelocity_ = toGlm(v);
    world_->bulletWorld().updateSingleAabb(body_.get());
    return;
  }
  // Game code that moved the transform itself (a respawn) moves the body; velocity stays.
  if (transform().localPosition() != writtenLocalPosition_ || transform().localRotation() != writtenLocalRotation_) {
    readPoseFromTransform();
    body_->activate(true);
    world_->bulletWorld().updateSingleAabb(body_.get());
    rememberWrittenPose();
  }
  preStepVelocity_ = toGlm(body_->getLinearVelocity());
}

void RigidBody::syncAfterStep() {
  // A sleeping body has not moved, and a kinematic one takes its pose from the transform, so
  // neither is written back.
  if (def_.kinematic || !body_->isActive()) return;
  const btTransform& t = body_->getWorldTransform();
  const glm::quat r = toGlm(t.getRotation());
  transform().setRotation(r);
  // Undoes the offset added in readPoseFromTransform: with the centre of mass 0.5 m up and the
  // body upright at height 2, the object is put at 1.5.
  transform().setPosition(toGlm(t.getOrigin()) - r * def_.centreOfMassMetres);
  rememberWrittenPose();
}

namespace detail {
// The search starts at the object itself, so a body on the same object wins over one on a parent;
// null means there is none up to the root.
RigidBody* nearestBody(const core::GameObject& object) {
  for (const core::GameObject* o = &object; o; o = o->parent()) {
    if (auto* b = o->getComponent<RigidBody>()) return b;
  }
  return nullptr;
}
}  // namespace detail

}  // namespace velmora::engine::physics
