/*
 * Passes a component's requests on to its object, its world and the world's scheduler. Everything
 * here reaches them through owner_, which is null until GameObject::attach sets it, so a
 * constructor must not call these methods. Sequences and delayed calls are registered with this
 * component as their owner, which is how they can later be stopped together.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scheduler.h"
#include "engine/core/world.h"

namespace velmora::engine::core {

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }
const std::string& Component::name() const { return owner_->name(); }
bool Component::compareTag(std::string_view tag) const { return owner_->compareTag(tag); }

// On an inactive object only the flag changes; GameObject::refreshActivity reads it when the
// object becomes active. A repeated value or a destroyed component changes nothing.
void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled || destroyed_) return;
  enabled_ = enabled;
  World& w = world();
  if (enabled) {
    if (owner_->activeInHierarchy() && !w.building()) {
      // A component that has not been awoken yet must go through wake; one that has is only
      // enabled again.
      if (!awoken_) {
        w.wake(this);
      } else {
        w.enable(this);
      }
    }
  } else if (activeAndEnabled_) {
    w.disable(this);
  }
}

SequenceHandle Component::startSequence(Sequence sequence) {
  if (destroyed_ || !owner_->activeInHierarchy()) {
    logWarn("sequence not started: {} is inactive", owner_->name());
    return {};
  }
  return world().scheduler().start(this, sequence.release());
}

void Component::stopSequence(SequenceHandle handle) {
  if (handle) world().scheduler().stop(handle.id);
}

void Component::stopAllSequences() {
  // Delayed calls are not sequences; they stay.
  world().scheduler().stopSequencesOwnedBy(this);
}

bool Component::isRunning(SequenceHandle handle) const { return handle && world().scheduler().isRunning(handle.id); }

// Unlike startSequence, this is accepted while the object is inactive. The interval of 0 is what
// makes it a single call, so invokeRepeating with an interval of 0 asks the scheduler for the same
// thing.
void Component::invoke(std::string name, float delaySeconds, std::function<void()> fn) {
  if (destroyed_) return;
  world().scheduler().invoke(this, std::move(name), delaySeconds, 0.0f, std::move(fn));
}

void Component::invokeRepeating(std::string name, float delaySeconds, float intervalSeconds, std::function<void()> fn) {
  if (destroyed_) return;
  world().scheduler().invoke(this, std::move(name), delaySeconds, intervalSeconds, std::move(fn));
}

void Component::cancelInvoke(std::string_view name) { world().scheduler().cancelInvoke(this, name); }
void Component::cancelInvoke() { world().scheduler().cancelInvokes(this); }
bool Component::isInvoking(std::string_view name) const { return world().scheduler().isInvoking(this, name); }

}  // namespace velmora::engine::core
