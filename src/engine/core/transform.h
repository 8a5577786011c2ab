#pragma once
// Position, rotation and scale of a scene object relative to its parent. Axes as the game's
// levels are authored: +X right, +Y up, +Z forward; angles in degrees.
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
  void setLocalPosition(const glm::vec3& p) { localPosition_ = p; }
  void setLocalRotation(const glm::quat& q) { localRotation_ = glm::normalize(q); }
  void setLocalScale(const glm::vec3& s) { localScale_ = s; }

  glm::vec3 position() const;  // world position
  glm::quat rotation() const;  // world rotation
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

  glm::mat4 localToWorldMatrix() const;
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

  GameObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
};

}  // namespace velmora::engine::core
