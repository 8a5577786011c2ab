/*
 * Keeps the place of one node in the scene tree. Local position, rotation and scale are the
 * source; the world matrix, rotation and scale are a cache derived from the parent chain, marked
 * dirty on a change and rebuilt by recompute(). World setters convert into the parent's space and
 * write local values only. attachTo() keeps parent_ and the parents' child lists in step, which
 * the sibling functions rely on.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"

namespace velmora::engine::core {

Transform* Transform::child(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

int Transform::siblingIndex() const {
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::setSiblingIndex(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  // The index counts without this child: in A B C, moving A to 1 gives B C, then B A C.
  sib.erase(std::find(sib.begin(), sib.end(), this));
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, this);
}

void Transform::detachChild(Transform* c) {
  children_.erase(std::remove(children_.begin(), children_.end(), c), children_.end());
}

void Transform::attachTo(Transform* newParent) {
  if (parent_) parent_->detachChild(this);
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  invalidate();
}

void Transform::invalidateSubtree() {
  dirty_ = true;
  for (Transform* c : children_) c->invalidate();
}

void Transform::recompute() const {
  const glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
  if (parent_) {
    // The parent must be current before its cached values are multiplied in.
    parent_->refresh();
    worldMatrix_ = parent_->worldMatrix_ * m;
    worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
    worldScale_ = parent_->worldScale_ * localScale_;
  } else {
    worldMatrix_ = m;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  dirty_ = false;
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // A parent inside our own subtree would make a loop; refuse it as the engine always has.
  for (Transform* p = newParent; p; p = p->parent_) {
    if (p == this) return;
  }
  // Activity and world values depend on the ancestors, so they are read before the move.
  const bool wasActive = owner_.activeInHierarchy();
  glm::vec3 pos = position();
  glm::quat rot = rotation();
  glm::vec3 scale = lossyScale();
  attachTo(newParent);
  if (worldPositionStays) {
    setPosition(pos);
    setRotation(rot);
    // Dividing takes out the new parent's scale: 6 under a parent of 2 becomes 3. An axis with
    // parent scale 0 cannot be divided and keeps the world value.
    glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
    setLocalScale(glm::vec3(ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                            ps.z != 0 ? scale.z / ps.z : scale.z));
  }
  owner_.hierarchyActivityChanged(wasActive);
}

glm::vec3 Transform::position() const {
  // The node's own rotation and scale do not move its origin, so the parent's matrix is enough:
  // local x 3 under an unrotated parent at 10 with scale 2 gives 16.
  return parent_ ? glm::vec3(parent_->localToWorldMatrix() * glm::vec4(localPosition_, 1.0f)) : localPosition_;
}

glm::quat Transform::rotation() const {
  refresh();
  return worldRotation_;
}

glm::vec3 Transform::lossyScale() const {
  refresh();
  return worldScale_;
}

void Transform::setPosition(const glm::vec3& world) {
  setLocalPosition(parent_ ? glm::vec3(parent_->worldToLocalMatrix() * glm::vec4(world, 1.0f)) : world);
}

void Transform::setRotation(const glm::quat& world) {
  // World is parent times local, so the inverse goes on the left: 90 degrees about Y under a
  // parent at 30 stores 60.
  localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : glm::normalize(world);
  invalidate();
}

glm::quat Transform::fromEuler(const glm::vec3& d) {
  const glm::vec3 r = glm::radians(d);
  glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  // Applied to a vector, Z turns first, then X, then Y; toEuler() depends on this order.
  return glm::normalize(qy * qx * qz);
}

glm::vec3 Transform::toEuler(const glm::quat& qIn) {
  // Inverse of fromEuler (Y * X * Z): read the angles off the rotation matrix.
  glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
  // Rounding can push the sine just past 1, where asin gives NaN.
  float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // With X near 90 degrees, Y and Z turn about the same axis, so the whole turn goes to Y: (90,
    // 50, 20) reads back as (90, 30, 0).
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    if (deg[i] < 0.0f) deg[i] += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which must read as 0.
    if (deg[i] >= 360.0f) deg[i] -= 360.0f;
  }
  return deg;
}

glm::vec3 Transform::localEulerAngles() const { return toEuler(localRotation_); }
glm::vec3 Transform::eulerAngles() const { return toEuler(rotation()); }
void Transform::setLocalEulerAngles(const glm::vec3& d) {
  localRotation_ = fromEuler(d);
  invalidate();
}
void Transform::setEulerAngles(const glm::vec3& d) { setRotation(fromEuler(d)); }

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

void Transform::rotate(const glm::vec3& localEulerDegrees) {
  // Multiplying on the right turns about the node's own axes, not the parent's.
  localRotation_ = glm::normalize(localRotation_ * fromEuler(localEulerDegrees));
  invalidate();
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  glm::vec3 dir = target - position();
  if (glm::length(dir) < 1e-6f) return;
  dir = glm::normalize(dir);
  // Within about 2.6 degrees of worldUp the sideways axis nearly vanishes, so Z takes over as up.
  glm::vec3 upv = std::abs(glm::dot(dir, glm::normalize(worldUp))) > 0.999f ? glm::vec3(0, 0, 1) : worldUp;
  // quatLookAtLH: +Z looks at the target, as our forward axis does.
  setRotation(glm::quatLookAtLH(dir, upv));
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}

}  // namespace velmora::engine::core
