#pragma once
// Timed sequences as C++20 coroutines, owned by a component and resumed by the engine between
// frames. A sequence runs at once up to its first wait, like the game's level scripts expect.
//
//   Sequence CountDown() { while (count < 120) { co_await wait(1.0f); ++count; } }
//   startSequence(CountDown());
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/core/time.h"

namespace velmora::engine::core {

class Scheduler;
struct SequenceState;

class Sequence {
 public:
  struct promise_type {
    SequenceState* state = nullptr;  // set when the sequence is started
    Sequence get_return_object() { return Sequence{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() {
    if (handle_) handle_.destroy();
  }

  Handle release() { return std::exchange(handle_, {}); }

  // Awaiting a sequence inside another runs it as a child and resumes when it has finished.
  bool await_ready() const noexcept { return !handle_; }
  bool await_suspend(Handle parent);
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

// A started sequence; reads as finished once it ended or was stopped.
struct SequenceHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

// What a suspended sequence waits for.
struct SequenceWait {
  enum class Kind { None, Until, NextFrame, NextFixedStep, Predicate, Child };
  Kind kind = Kind::None;
  Clock clock = Clock::Game;
  double untilSeconds = 0.0;        // Kind::Until: clock reading to reach
  std::int64_t afterCount = 0;      // NextFrame / NextFixedStep: frame or step count to pass
  std::function<bool()> predicate;  // Kind::Predicate
  std::uint64_t childId = 0;        // Kind::Child
};

struct WaitAwaiter {
  SequenceWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h);
  void await_resume() const noexcept {}
};

// Waits seconds of game time (stands still while the time scale is 0).
WaitAwaiter wait(float seconds);
// Waits seconds of real time (runs on while the time scale is 0).
WaitAwaiter waitRealtime(float seconds);
// Resumes on the next frame.
WaitAwaiter nextFrame();
// Resumes after the next fixed physics step.
WaitAwaiter nextFixedStep();
// Resumes on the first frame on which pred() is true (checked once a frame).
WaitAwaiter waitUntil(std::function<bool()> pred);

}  // namespace velmora::engine::core
