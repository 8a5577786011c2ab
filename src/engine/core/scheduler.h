#pragma once
// Sequences and delayed calls of all components, resumed by the world each frame. Engine
// internal: game code goes through Component's startSequence and invoke.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/sequence.h"
#include "engine/core/time.h"

namespace velmora::engine::core {

class Component;

struct SequenceState {
  std::uint64_t id = 0;
  Component* owner = nullptr;
  Scheduler* scheduler = nullptr;
  Sequence::Handle handle;
  SequenceWait wait;
  std::int64_t suspendedAtFrame = 0;
  bool running = false;
  bool stopRequested = false;
  bool done = false;
};

class Scheduler {
 public:
  explicit Scheduler(const Time& time) : time_(time) {}
  ~Scheduler();

  const Time& time() const { return time_; }

  SequenceHandle start(Component* owner, Sequence::Handle handle);
  void stop(std::uint64_t id);
  void stopSequencesOwnedBy(const Component* owner);
  void stopOwnedBy(const Component* owner);  // sequences and delayed calls
  bool isRunning(std::uint64_t id) const { return live_.count(id) != 0; }

  void invoke(Component* owner, std::string name, float delaySeconds, float intervalSeconds, std::function<void()> fn);
  void cancelInvoke(const Component* owner, std::string_view name);
  void cancelInvokes(const Component* owner);
  bool isInvoking(const Component* owner, std::string_view name) const;

  void resumeFrameWaits();      // step 5: game/real-time waits, next frame, predicates, children
  void resumeFixedStepWaits();  // after each fixed step
  void runDueInvokes();

  // Called by awaiters: records what the current sequence waits for.
  void suspend(SequenceState& state, SequenceWait wait);

  std::size_t sequenceCount() const { return live_.size(); }

 private:
  void resume(SequenceState& s);
  void finish(SequenceState& s);
  void compact();

  struct InvokeEntry {
    Component* owner;
    std::string name;
    double dueSeconds;
    float intervalSeconds;
    std::function<void()> fn;
    bool cancelled = false;
  };

  const Time& time_;
  std::uint64_t nextId_ = 1;
  std::vector<std::unique_ptr<SequenceState>> sequences_;
  std::unordered_map<std::uint64_t, SequenceState*> live_;
  std::vector<InvokeEntry> invokes_;
  bool invokesDirty_ = false;
};

}  // namespace velmora::engine::core
