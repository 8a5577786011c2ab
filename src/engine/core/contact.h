#pragma once
// What a contact between two colliders tells the components of both objects.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ref.h"

namespace velmora::engine::core {

class GameObject;

struct ContactPoint {
  glm::vec3 point{0.0f};   // world position, metres
  glm::vec3 normal{0.0f};  // from the other collider towards this one
};

struct Collision {
  Ref<GameObject> other;             // the object this one touches
  glm::vec3 relativeVelocity{0.0f};  // metres per second, other minus this
  std::vector<ContactPoint> contacts;
};

}  // namespace velmora::engine::core
