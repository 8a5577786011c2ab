#include "game/stunt/path_follow.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace velmora::game::level {

namespace core = engine::core;

namespace {
void collectActive(core::GameObject& parent, std::vector<core::Ref<core::GameObject>>& out) {
  for (core::Transform* child : parent.transform().children()) {
    core::GameObject& o = child->gameObject();
    if (!o.activeInHierarchy()) continue;
    out.emplace_back(&o);
    collectActive(o, out);
  }
}

float levelDistance(glm::vec3 a, glm::vec3 b) {
  a.y = 0.0f;
  b.y = 0.0f;
  return glm::length(a - b);
}
}  // namespace

void pathFollow::GetPath() {
  path.clear();
  if (core::GameObject* group = PathGroup.get()) collectActive(*group, path);
}

void pathFollow::start() { GetPath(); }

void pathFollow::update() { Move(); }

void pathFollow::Move() {
  const int count = static_cast<int>(path.size());
  if (count == 0) return;
  // Scene data out of the list would read past it; the nearest valid point is approached instead.
  if (currentPathObject < 0 || currentPathObject >= count) {
    core::logWarn("pathFollow: point {} outside the path of {}", currentPathObject, count);
    currentPathObject = currentPathObject < 0 ? 0 : count - 1;
  }
  core::Transform& self = transform();
  auto pointAt = [this](int index) -> core::GameObject* { return path[index].get(); };

  core::GameObject* point = pointAt(currentPathObject);
  if (!point) return;
  const float d = levelDistance(self.position(), point->transform().position());
  if (!LastPoint && d <= DistanceFrompoint) {
    ++currentPathObject;
    if (currentPathObject >= count) {
      LastPoint = true;
      currentPathObject = RestartingPoint < 0 ? 0 : (RestartingPoint >= count ? count - 1 : RestartingPoint);
    }
    point = pointAt(currentPathObject);
    if (!point) return;
  }
  // Measured to the point now approached: at the end of the forward pass that is the restart
  // point, so the mount flies back to it before it hands over.
  if (LastPoint &&
      levelDistance(self.position(), point->transform().position()) <= DistanceFrompoint + kHandOverExtraMetres) {
    if (StuntRun* run = managerScript.get()) run->SkipBtn();
    gameObject().setActive(false);
  }

  const float dt = world().time().deltaTime;
  const glm::vec3 target = point->transform().position();
  const glm::vec3 toTarget = target - self.position();
  const float step = movingSpeed * dt;
  const float gap = glm::length(toTarget);
  self.setPosition(gap <= step || gap <= 0.0f ? target : self.position() + toTarget / gap * step);

  // The turn keeps only the heading part of the look rotation (x and z dropped, as authored).
  const glm::vec3 look = target - self.position();
  if (glm::length(look) < 1e-6f) return;
  const glm::vec3 dir = glm::normalize(look);
  const glm::vec3 up = std::abs(dir.y) > 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  glm::quat lookRotation = glm::quatLookAtLH(dir, up);
  lookRotation.x = 0.0f;
  lookRotation.z = 0.0f;
  if (lookRotation.y * lookRotation.y + lookRotation.w * lookRotation.w < 1e-12f) return;
  const float t = glm::clamp(dt * damping, 0.0f, 1.0f);
  self.setRotation(glm::slerp(self.rotation(), lookRotation, t));
}

}  // namespace velmora::game::level
