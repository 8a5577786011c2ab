/*
 * Steps a list of timed changes once per frame and writes each blended value to an object or a
 * callback. The ready-made forms all go through custom, which stores a begin call that reads the
 * starting value and an apply call that takes the eased progress. Cancelling only marks an entry
 * done; update is where entries leave the list, so callbacks may cancel or add tweens while it
 * walks.
 */
#include "engine/core/tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/game_object.h"
#include "engine/core/guard.h"

namespace velmora::engine::core {

// The input is held to 0..1, but the result is not: OutBack gives about 1.09 at t = 0.5, so
// whatever takes the result must bear values above 1.
float applyEase(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad:
      // The two halves mirror each other and meet at 0.5: 0.25 gives 0.125 and 0.75 gives 0.875.
      return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
    case Ease::OutBack: {
      // The small overshoot that makes popups feel springy.
      constexpr float c1 = 1.70158f;
      // Must be c1 + 1 for the curve to start at 0: at t = 0 the sum is 1 - c3 + c1.
      constexpr float c3 = c1 + 1.0f;
      return 1.0f + c3 * std::pow(t - 1.0f, 3.0f) + c1 * std::pow(t - 1.0f, 2.0f);
    }
    case Ease::InOutSine:
      return -(std::cos(std::numbers::pi_v<float> * t) - 1.0f) / 2.0f;
  }
  return t;
}

TweenHandle Tweens::custom(GameObject& owner, float seconds, std::function<void()> begin,
                           std::function<void(float)> apply, TweenOptions options) {
  auto e = std::make_unique<Entry>();
  e->id = nextId_++;
  e->owner = Ref<GameObject>(&owner);
  e->ownerKey = &owner;
  e->seconds = std::max(0.0f, seconds);
  e->delayLeft = std::max(0.0f, options.delaySeconds);
  e->options = std::move(options);
  e->begin = std::move(begin);
  e->apply = std::move(apply);
  TweenHandle h{e->id};
  entries_.push_back(std::move(e));
  return h;
}

TweenHandle Tweens::move(GameObject& target, glm::vec3 to, float seconds, TweenOptions options) {
  // Shared by both lambdas: begin fills it once the delay is over and apply reads it on every
  // step, so a target that moves during the delay does not jump back.
  auto from = std::make_shared<glm::vec3>();
  Transform* t = &target.transform();
  return custom(
      target, seconds, [=] { *from = t->position(); }, [=](float k) { t->setPosition(glm::mix(*from, to, k)); },
      std::move(options));
}

TweenHandle Tweens::moveLocal(GameObject& target, glm::vec3 to, float seconds, TweenOptions options) {
  auto from = std::make_shared<glm::vec3>();
  Transform* t = &target.transform();
  return custom(
      target, seconds, [=] { *from = t->localPosition(); },
      [=](float k) { t->setLocalPosition(glm::mix(*from, to, k)); }, std::move(options));
}

TweenHandle Tweens::rotate(GameObject& target, glm::quat to, float seconds, TweenOptions options) {
  auto from = std::make_shared<glm::quat>();
  Transform* t = &target.transform();
  return custom(
      target, seconds, [=] { *from = t->rotation(); }, [=](float k) { t->setRotation(glm::slerp(*from, to, k)); },
      std::move(options));
}

TweenHandle Tweens::rotateLocal(GameObject& target, glm::quat to, float seconds, TweenOptions options) {
  auto from = std::make_shared<glm::quat>();
  Transform* t = &target.transform();
  return custom(
      target, seconds, [=] { *from = t->localRotation(); },
      [=](float k) { t->setLocalRotation(glm::slerp(*from, to, k)); }, std::move(options));
}

TweenHandle Tweens::scale(GameObject& target, glm::vec3 to, float seconds, TweenOptions options) {
  auto from = std::make_shared<glm::vec3>();
  Transform* t = &target.transform();
  return custom(
      target, seconds, [=] { *from = t->localScale(); }, [=](float k) { t->setLocalScale(glm::mix(*from, to, k)); },
      std::move(options));
}

TweenHandle Tweens::value(GameObject& owner, float from, float to, float seconds, std::function<void(float)> onUpdate,
                          TweenOptions options) {
  return custom(
      owner, seconds, nullptr,
      [from, to, f = std::move(onUpdate)](float k) {
        if (f) f(from + (to - from) * k);
      },
      std::move(options));
}

void Tweens::cancel(TweenHandle handle) {
  for (auto& e : entries_) {
    if (e->id == handle.id) e->done = true;
  }
}

void Tweens::cancelAll(GameObject& owner) {
  for (auto& e : entries_) {
    if (e->ownerKey == &owner) e->done = true;
  }
}

bool Tweens::isTweening(const GameObject& owner) const {
  // The owner test leaves out entries whose object is gone but which update has not swept up yet,
  // even if a new object has taken the same address.
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](auto& e) { return !e->done && e->ownerKey == &owner && e->owner; });
}

bool Tweens::isRunning(TweenHandle handle) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](auto& e) { return !e->done && e->id == handle.id; });
}

void Tweens::update() {
  // Completion callbacks may start new tweens; those join the list and first move next frame.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Entries are held by unique_ptr, so e stays valid when a callback adds a tween and the list
    // reallocates.
    Entry* e = entries_[i].get();
    if (e->done) continue;
    if (!e->owner) {
      e->done = true;
      continue;
    }
    float dt = time_.delta(e->options.clock);
    if (e->delayLeft > 0.0f) {
      e->delayLeft -= dt;
      if (e->delayLeft > 0.0f) continue;
      // Time past the end of the delay counts as movement: with 0.01 s left and a 0.02 s frame,
      // the tween starts 0.01 s in.
      dt = -e->delayLeft;
      e->delayLeft = 0.0f;
    }
    if (!e->begun) {
      e->begun = true;
      if (e->begin) guarded("tween start", e->begin);
    }
    e->elapsed += dt;
    const float k = e->seconds <= 0.0f ? 1.0f : std::min(1.0f, e->elapsed / e->seconds);
    if (e->apply) guarded("tween", [&] { e->apply(applyEase(e->options.ease, k)); });
    // done is tested again because apply may have cancelled this very tween, and then no
    // completion call may follow.
    if (k >= 1.0f && !e->done) {
      e->done = true;
      if (e->options.onComplete) {
        auto cb = std::move(e->options.onComplete);
        guarded("tween completion", cb);
      }
    }
  }
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](auto& e) { return e->done; }), entries_.end());
}

}  // namespace velmora::engine::core
