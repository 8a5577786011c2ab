/*
 * Turns co_await in a sequence into a SequenceWait held by the scheduler. wait(), nextFrame() and
 * the like fill in the kind and, for timed waits, a relative amount; WaitAwaiter::await_suspend()
 * then fixes the starting point when the coroutine suspends. Awaiting another sequence starts it
 * as a child under the same owner.
 */
#include "engine/core/sequence.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/core/scheduler.h"

namespace velmora::engine::core {

// Once this returns, the coroutine stops at its final suspend point, so the scheduler sees done()
// and finishes it as usual.
void Sequence::promise_type::unhandled_exception() {
  // A failing sequence ends; the game goes on, as it does for any failing component call.
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    logError("sequence ended by an exception: {}", e.what());
  } catch (...) {
    logError("sequence ended by an unknown exception");
  }
}

bool Sequence::await_suspend(Handle parent) {
  SequenceState* ps = parent.promise().state;
  if (!ps) return false;
  // release() hands the frame over to the scheduler, so this object's destructor no longer
  // destroys it.
  SequenceHandle child = ps->scheduler->start(ps->owner, release());
  if (!child || !ps->scheduler->isRunning(child.id)) return false;  // finished at once
  SequenceWait w;
  w.kind = SequenceWait::Kind::Child;
  w.childId = child.id;
  ps->scheduler->suspend(*ps, std::move(w));
  return true;
}

void WaitAwaiter::await_suspend(Sequence::Handle h) {
  SequenceState* s = h.promise().state;
  if (!s) return;
  const Time& t = s->scheduler->time();
  SequenceWait w = std::move(wait);
  switch (w.kind) {
    case SequenceWait::Kind::Until:
      // The amount is relative up to here: wait(1.5f) awaited at a clock reading of 10 becomes
      // 11.5.
      w.untilSeconds += t.now(w.clock);
      break;
    case SequenceWait::Kind::NextFrame:
      w.afterCount = t.frameCount;
      break;
    case SequenceWait::Kind::NextFixedStep:
      w.afterCount = t.fixedStepCount;
      break;
    default:
      break;
  }
  s->scheduler->suspend(*s, std::move(w));
}

WaitAwaiter wait(float seconds) {
  SequenceWait w;
  w.kind = SequenceWait::Kind::Until;
  w.clock = Clock::Game;
  w.untilSeconds = seconds;
  return {std::move(w)};
}

WaitAwaiter waitRealtime(float seconds) {
  SequenceWait w;
  w.kind = SequenceWait::Kind::Until;
  w.clock = Clock::Real;
  w.untilSeconds = seconds;
  return {std::move(w)};
}

WaitAwaiter nextFrame() {
  SequenceWait w;
  w.kind = SequenceWait::Kind::NextFrame;
  return {std::move(w)};
}

WaitAwaiter nextFixedStep() {
  SequenceWait w;
  w.kind = SequenceWait::Kind::NextFixedStep;
  return {std::move(w)};
}

WaitAwaiter waitUntil(std::function<bool()> pred) {
  SequenceWait w;
  w.kind = SequenceWait::Kind::Predicate;
  w.predicate = std::move(pred);
  return {std::move(w)};
}

}  // namespace velmora::engine::core
