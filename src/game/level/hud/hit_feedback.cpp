/*
 * Keeps the strength and age of the last hit and works out both the flash and the camera shake
 * from them each frame.
 */
#include "game/level/hud/hit_feedback.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/state/palette.h"

namespace velmora::game::level {

namespace core = engine::core;

void HitFeedback::awake() {
  if (!instance) instance = this;
}

void HitFeedback::hit(float strength) {
  // A new hit replaces the one still fading, even if it is weaker.
  strength_ = std::clamp(strength, 0.0f, 1.0f);
  sinceHit_ = 0.0f;
}

float HitFeedback::flashAlpha() const {
  if (sinceHit_ >= kFlashSeconds) return 0.0f;
  // Fades in a straight line: a full hit is at 0.225 after 0.15 s.
  return kFlashAlpha * strength_ * (1.0f - sinceHit_ / kFlashSeconds);
}

void HitFeedback::lateUpdate() {
  sinceHit_ += world().time().deltaTime;
  if (auto* f = flash.get()) {
    const float a = flashAlpha();
    f->gameObject().setActive(a > 0.0f);
    glm::vec4 c = state::palette().bad;
    c.a = a;
    f->color = c;
  }
  core::GameObject* cam = camera.get();
  if (!cam || sinceHit_ >= kShakeSeconds) return;
  // A fast wobble dying away; no random numbers, so the game's generator stays the simulation's.
  const float fade = 1.0f - sinceHit_ / kShakeSeconds;
  // Squaring the fade makes the shake die faster: halfway through, a full hit moves the camera by
  // at most a quarter of kShakeMetres on each axis.
  const float amount = kShakeMetres * strength_ * fade * fade;
  const float t = sinceHit_ * 60.0f;
  cam->transform().setPosition(cam->transform().position() +
                               glm::vec3(std::sin(t * 1.7f), std::sin(t * 2.3f + 1.0f), 0.0f) * amount);
}

}  // namespace velmora::game::level
