#pragma once
// Position, rotation and scale of a scene object relative to its parent. Axes as the game's
// levels are authored: +X right, +Y up, +Z forward; angles in degrees.
//
// The world pose is cached: a change to the local pose or the parent marks the object and
// everything below it stale, and the next question recomputes it from the parent's (with the
// same arithmetic as uncached, so the numbers are the same to the bit).
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace velmora::engine::core {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return owner_; }
  Transform* parent() const { return parent_; }
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* child(int index) const;
  int siblingIndex() const;
  void setSiblingIndex(int index);  // drawing order among siblings (UI)

  // Reparents; with worldPositionStays the world pose is kept, else the local pose is.
  void setParent(Transform* newParent, bool worldPositionStays = true);

  const glm::vec3& localPosition() const { return localPosition_; }
  const glm::quat& localRotation() const { return localRotation_; }
  const glm::vec3& localScale() const { return localScale_; }
  void setLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    invalidate();
  }
  void setLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    invalidate();
  }
  void setLocalScale(const glm::vec3& s) {
    localScale_ = s;
    invalidate();
  }

  glm::vec3 position() const;    // world position
  glm::quat rotation() const;    // world rotation
  glm::vec3 lossyScale() const;  // world scale, ignoring skew from rotated parents
  void setPosition(const glm::vec3& world);
  void setRotation(const glm::quat& world);

  glm::vec3 localEulerAngles() const;  // degrees
  glm::vec3 eulerAngles() const;       // degrees, world
  void setLocalEulerAngles(const glm::vec3& degrees);
  void setEulerAngles(const glm::vec3& degrees);

  glm::vec3 forward() const;
  glm::vec3 right() const;
  glm::vec3 up() const;

  void translate(const glm::vec3& worldOffset) { setPosition(position() + worldOffset); }
  void rotate(const glm::vec3& localEulerDegrees);  // turn about the object's own axes
  void lookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0, 1, 0});

  const glm::mat4& localToWorldMatrix() const {
    refresh();
    return worldMatrix_;
  }
  glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
  glm::vec3 transformPoint(const glm::vec3& local) const;
  glm::vec3 inverseTransformPoint(const glm::vec3& world) const;

  // Rotation from Euler angles applied Z, then X, then Y, as the level data gives them.
  static glm::quat fromEuler(const glm::vec3& degrees);
  static glm::vec3 toEuler(const glm::quat& q);

 private:
  friend class GameObject;
  friend class World;
  void detachChild(Transform* child);
  void attachTo(Transform* parent);  // parent_ and the parent's children, then invalidate
  // Marks this object's and its descendants' world poses stale. A stale object's descendants
  // are all stale already, so the walk stops there.
  void invalidate() {
    if (!dirty_) invalidateSubtree();
  }
  void invalidateSubtree();
  void refresh() const {
    if (dirty_) recompute();
  }
  void recompute() const;

  GameObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  mutable glm::mat4 worldMatrix_{1.0f};
  mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable glm::vec3 worldScale_{1.0f};
  mutable bool dirty_ = true;
};

}  // namespace velmora::engine::core
