#pragma once
// A rigid body: the object's pose is driven by physics (or, when kinematic, drives it). Colliders
// on the object and on its children (down to the next body) form its shape.
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"

class btRigidBody;
class btCompoundShape;

namespace velmora::engine::physics {

class Collider;
class PhysicsWorld;
namespace detail {
struct PhysicsObject;
}

// Which world axes a body may not move along or turn about.
struct AxisLocks {
  bool positionX = false, positionY = false, positionZ = false;
  bool rotationX = false, rotationY = false, rotationZ = false;
};

struct BodyDefinition {
  float massKg = 1.0f;
  bool kinematic = false;  // moved by its transform, never by physics
  bool useGravity = true;
  float linearDamping = 0.0f;          // fraction of velocity lost per second
  float angularDamping = 0.05f;        // fraction of spin lost per second
  glm::vec3 centreOfMassMetres{0.0f};  // in the object's frame
  AxisLocks locks{};
  bool continuousCollision = false;  // for fast small bodies such as rockets
  bool canSleep = true;              // cars never sleep, or they would not answer input
};

class RigidBody : public core::Component {
  VELMORA_COMPONENT(RigidBody)
 public:
  explicit RigidBody(BodyDefinition definition = {});
  ~RigidBody() override;

  float massKg() const { return def_.massKg; }
  void setMassKg(float massKg);
  glm::vec3 centreOfMassMetres() const { return def_.centreOfMassMetres; }
  void setCentreOfMassMetres(glm::vec3 local);

  glm::vec3 velocity() const;                   // metres per second, world
  void setVelocity(glm::vec3 metresPerSecond);  // locked axes stay at zero
  glm::vec3 angularVelocity() const;            // radians per second, world
  void setAngularVelocity(glm::vec3 radiansPerSecond);
  // Changes the velocity by deltaMetresPerSecond at once, whatever the mass.
  void addVelocityChange(glm::vec3 deltaMetresPerSecond);
  // As addVelocityChange, applied at a world point, so it also spins the body.
  void addVelocityChangeAtPoint(glm::vec3 deltaMetresPerSecond, glm::vec3 worldPoint);
  void addForce(glm::vec3 newtons);  // over the next step

  bool isKinematic() const { return def_.kinematic; }
  void setKinematic(bool kinematic);  // kinematic: no longer moved by physics; velocity cleared
  bool useGravity() const { return def_.useGravity; }
  void setUseGravity(bool useGravity);

  void setCanSleep(bool canSleep);

  const AxisLocks& locks() const { return def_.locks; }
  void setLocks(const AxisLocks& locks);
  void clearLocks();  // free along and about every axis

  // The body's pose moves to the object's transform now, velocity kept or cleared.
  void teleport(glm::vec3 position, glm::quat rotation, bool keepVelocity);
  // Linear velocity before the last step, as the contact reports use it.
  glm::vec3 velocityBeforeStep() const { return preStepVelocity_; }

  bool inWorld() const;                                    // joined to a physics world now
  btRigidBody* bulletBody() const { return body_.get(); }  // for the vehicle package

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsWorld;
  friend class Collider;

  void attachCollider(Collider& c);
  void detachCollider(Collider& c);
  void rebuildShape();
  void updateMassProps();
  void applyLocks();
  void syncBeforeStep(float deltaSeconds);
  void syncAfterStep();
  void rememberWrittenPose();
  void readPoseFromTransform();

  BodyDefinition def_;
  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btRigidBody> body_;
  std::unique_ptr<detail::PhysicsObject> record_;
  std::vector<Collider*> colliders_;
  glm::vec3 writtenLocalPosition_{0.0f};
  glm::quat writtenLocalRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 preStepVelocity_{0.0f};
};

}  // namespace velmora::engine::physics
