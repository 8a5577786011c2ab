/*
 * Runs coroutine sequences and delayed calls against the shared Time. start() runs a sequence up
 * to its first wait, an awaiter records that wait through suspend(), and the resume passes later
 * compare it with the clock or the counters and continue the sequence. live_ maps the ids of
 * unfinished sequences to states owned by sequences_. Finished states stay in that list until
 * compact(), so a pass can walk it by index while sequences start and stop.
 */
#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/guard.h"

namespace velmora::engine::core {
namespace {
// Clock readings are sums of frame times; a wait of 1 s must end on the 50th frame, not the 51st.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Scheduler::~Scheduler() {
  for (auto& s : sequences_) {
    if (s->handle) s->handle.destroy();
  }
}

SequenceHandle Scheduler::start(Component* owner, Sequence::Handle handle) {
  if (!handle) return {};
  auto state = std::make_unique<SequenceState>();
  state->id = nextId_++;
  state->owner = owner;
  state->scheduler = this;
  state->handle = handle;
  state->suspendedAtFrame = time_.frameCount;
  handle.promise().state = state.get();
  SequenceState& s = *state;
  live_[s.id] = state.get();
  // The state lives on the heap, so s stays valid when the vector grows, even if the first resume
  // starts further sequences.
  sequences_.push_back(std::move(state));
  resume(s);
  return {s.id};
}

void Scheduler::suspend(SequenceState& s, SequenceWait w) {
  s.wait = std::move(w);
  s.suspendedAtFrame = time_.frameCount;
}

// The wait is cleared first because an awaiter fills it in during handle.resume(). A stop
// requested while the sequence was running is only flagged, and is carried out here once control
// returns.
void Scheduler::resume(SequenceState& s) {
  s.running = true;
  s.wait = {};
  s.handle.resume();
  s.running = false;
  if (s.handle.done() || s.stopRequested) finish(s);
}

// The state is marked done and its id dropped before the frame is destroyed, so a destructor in
// the frame that calls stop() finds nothing to do. The awaited child's id is saved before the wait
// is cleared; stopping that child ends a chain of nested sequences.
void Scheduler::finish(SequenceState& s) {
  if (s.done) return;
  s.done = true;
  live_.erase(s.id);
  const std::uint64_t child = s.wait.kind == SequenceWait::Kind::Child ? s.wait.childId : 0;
  s.wait = {};
  if (s.handle) {
    s.handle.destroy();
    s.handle = {};
  }
  if (child) stop(child);
}

void Scheduler::stop(std::uint64_t id) {
  auto it = live_.find(id);
  if (it == live_.end()) return;
  SequenceState& s = *it->second;
  if (s.running) {
    s.stopRequested = true;  // ends as soon as it suspends
  } else {
    finish(s);
  }
}

void Scheduler::stopSequencesOwnedBy(const Component* owner) {
  for (std::size_t i = 0; i < sequences_.size(); ++i) {
    SequenceState& s = *sequences_[i];
    if (!s.done && s.owner == owner) stop(s.id);
  }
}

void Scheduler::stopOwnedBy(const Component* owner) {
  stopSequencesOwnedBy(owner);
  cancelInvokes(owner);
}

void Scheduler::resumeFrameWaits() {
  for (std::size_t i = 0; i < sequences_.size(); ++i) {
    SequenceState& s = *sequences_[i];
    if (s.done || s.running) continue;
    const SequenceWait& w = s.wait;
    if (w.kind == SequenceWait::Kind::NextFixedStep) continue;
    // A wait set during this frame is first looked at on the next one.
    if (s.suspendedAtFrame >= time_.frameCount) continue;
    bool due = false;
    switch (w.kind) {
      case SequenceWait::Kind::Until:
        due = time_.now(w.clock) + kTimeEpsilon >= w.untilSeconds;
        break;
      case SequenceWait::Kind::NextFrame:
        due = time_.frameCount > w.afterCount;
        break;
      case SequenceWait::Kind::Predicate: {
        bool result = false;
        guarded("sequence condition", [&] { result = !w.predicate || w.predicate(); });
        due = result;
        break;
      }
      case SequenceWait::Kind::Child:
        // A child is started after its parent and so sits behind it in the list: when it ends in
        // this pass, the parent goes on in the next frame.
        due = !isRunning(w.childId);
        break;
      case SequenceWait::Kind::None:
        due = true;
        break;
      case SequenceWait::Kind::NextFixedStep:
        break;
    }
    if (due) resume(s);
  }
  compact();
}

// A wait taken at step count 7 is due once the count reads 8. Ended states are left for the
// compact() of the next frame pass.
void Scheduler::resumeFixedStepWaits() {
  for (std::size_t i = 0; i < sequences_.size(); ++i) {
    SequenceState& s = *sequences_[i];
    if (s.done || s.running || s.wait.kind != SequenceWait::Kind::NextFixedStep) continue;
    if (time_.fixedStepCount > s.wait.afterCount) resume(s);
  }
}

void Scheduler::compact() {
  sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(), [](auto& s) { return s->done; }),
                   sequences_.end());
}

void Scheduler::invoke(Component* owner, std::string name, float delaySeconds, float intervalSeconds,
                       std::function<void()> fn) {
  invokes_.push_back(
      {owner, std::move(name), time_.time + std::max(0.0f, delaySeconds), intervalSeconds, std::move(fn)});
}

void Scheduler::cancelInvoke(const Component* owner, std::string_view name) {
  for (auto& e : invokes_) {
    // Only marked, since a delayed call may cancel others while runDueInvokes() is walking the
    // list.
    if (e.owner == owner && e.name == name) e.cancelled = true;
  }
}

void Scheduler::cancelInvokes(const Component* owner) {
  for (auto& e : invokes_) {
    if (e.owner == owner) e.cancelled = true;
  }
}

bool Scheduler::isInvoking(const Component* owner, std::string_view name) const {
  return std::any_of(invokes_.begin(), invokes_.end(),
                     [&](const InvokeEntry& e) { return !e.cancelled && e.owner == owner && e.name == name; });
}

void Scheduler::runDueInvokes() {
  for (std::size_t i = 0; i < invokes_.size(); ++i) {
    if (invokes_[i].cancelled || invokes_[i].dueSeconds > time_.time + kTimeEpsilon) continue;
    std::function<void()> fn;
    std::string what = "delayed call " + invokes_[i].name;
    if (invokes_[i].intervalSeconds > 0.0f) {
      // Steps from the due time, not from now, so late frames add no drift: with an interval of
      // 0.5, a call due at 2.0 that runs at 2.1 is next due at 2.5.
      invokes_[i].dueSeconds += invokes_[i].intervalSeconds;
      fn = invokes_[i].fn;
    } else {
      // Marked before the call, so isInvoking() no longer counts this entry while its function
      // runs.
      invokes_[i].cancelled = true;
      fn = std::move(invokes_[i].fn);
    }
    // The call may add or cancel delayed calls; invokes_ may grow under us, so no references.
    if (fn) guarded(what, fn);
  }
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const InvokeEntry& e) { return e.cancelled; }),
                 invokes_.end());
}

}  // namespace velmora::engine::core
