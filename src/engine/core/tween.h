#pragma once
// Tweens move, turn or scale an object (or drive any value) over a time, on game time or real
// time, and call back at the end. A tween belongs to its target object and dies with it.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/ref.h"
#include "engine/core/time.h"

namespace velmora::engine::core {

class GameObject;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutBack, InOutSine };

struct TweenOptions {
  Clock clock = Clock::Game;  // Game: freezes while paused; Real: runs on through a pause
  Ease ease = Ease::Linear;
  float delaySeconds = 0.0f;  // wait before moving, on the same clock
  std::function<void()> onComplete;
};

struct TweenHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

float applyEase(Ease ease, float t);

class Tweens {
 public:
  explicit Tweens(const Time& time) : time_(time) {}

  TweenHandle move(GameObject& target, glm::vec3 worldPosition, float seconds, TweenOptions options = {});
  TweenHandle moveLocal(GameObject& target, glm::vec3 localPosition, float seconds, TweenOptions options = {});
  TweenHandle rotate(GameObject& target, glm::quat worldRotation, float seconds, TweenOptions options = {});
  TweenHandle rotateLocal(GameObject& target, glm::quat localRotation, float seconds, TweenOptions options = {});
  TweenHandle scale(GameObject& target, glm::vec3 localScale, float seconds, TweenOptions options = {});
  // Drives onUpdate from `from` to `to`; owner only ties the tween's life to an object.
  TweenHandle value(GameObject& owner, float from, float to, float seconds, std::function<void(float)> onUpdate,
                    TweenOptions options = {});
  // The general form: begin() runs when the tween starts moving (after its delay), then
  // apply(t) with the eased progress 0..1 every frame. Other modules build their tweens on it.
  TweenHandle custom(GameObject& owner, float seconds, std::function<void()> begin, std::function<void(float)> apply,
                     TweenOptions options = {});

  void cancel(TweenHandle handle);    // no completion call
  void cancelAll(GameObject& owner);  // every tween of that object
  bool isTweening(const GameObject& owner) const;
  bool isRunning(TweenHandle handle) const;

  void update();  // one frame: called by the world after sequences and delayed calls

 private:
  struct Entry {
    std::uint64_t id;
    Ref<GameObject> owner;
    const GameObject* ownerKey;
    float seconds;
    float elapsed = 0.0f;
    float delayLeft;
    bool begun = false;
    bool done = false;
    TweenOptions options;
    std::function<void()> begin;
    std::function<void(float)> apply;
  };
  const Time& time_;
  std::uint64_t nextId_ = 1;
  std::vector<std::unique_ptr<Entry>> entries_;
};

}  // namespace velmora::engine::core
