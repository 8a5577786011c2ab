/*
 * Steps a World by hand and checks how its clocks drive sequences, delayed calls, tweens and fixed
 * steps, and how registered statics are reset. A test typically attaches a component, advances the
 * world with runFrame or runSeconds and compares counters that its lambdas changed by reference. A
 * headless frame lasts 0.02 s, so the expected numbers are whole frame counts: 1 s is 50 frames.
 * Time scale slows or stops game time while real time goes on.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/core/run_statics.h"
#include "probe.h"

namespace velmora::engine::core {
namespace {
using testing::CallLog;
using testing::Probe;
using testing::runSeconds;
using testing::Scripted;

// Counts how far each kind of wait gets; used with several time scales.
class Waiter : public Component {
  VELMORA_COMPONENT(Waiter)
 public:
  int gameTicks = 0;
  int realTicks = 0;
  int invokes = 0;
  int fixedSteps = 0;
  Sequence gameLoop() {
    for (;;) {
      co_await wait(1.0f);
      ++gameTicks;
    }
  }
  Sequence realLoop() {
    for (;;) {
      co_await waitRealtime(1.0f);
      ++realTicks;
    }
  }
  Sequence fixedLoop() {
    for (;;) {
      co_await nextFixedStep();
      ++fixedSteps;
    }
  }

 protected:
  void start() override {
    startSequence(gameLoop());
    startSequence(realLoop());
    startSequence(fixedLoop());
    invokeRepeating("Tick", 1.0f, 1.0f, [this] { ++invokes; });
  }
};

struct ScaleCase {
  float timeScale;
  int gameTicks, realTicks, invokes, fixedSteps;
  float tweenX;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ScaleCase.
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << "timeScale " << c.timeScale; }

class TimeScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(TimeScale, GameClockFollowsScaleRealClockDoesNot) {
  const ScaleCase& c = GetParam();
  World w;
  GameObject& o = w.createObject("W");
  auto& waiter = o.addComponent<Waiter>();
  w.runFrame();  // start
  w.tweens().moveLocal(o, {10, 0, 0}, 4.0f);
  w.setTimeScale(c.timeScale);
  runSeconds(w, 2.0);
  EXPECT_EQ(waiter.gameTicks, c.gameTicks);
  EXPECT_EQ(waiter.realTicks, c.realTicks);
  EXPECT_EQ(waiter.invokes, c.invokes);
  EXPECT_EQ(waiter.fixedSteps, c.fixedSteps);
  EXPECT_NEAR(o.transform().localPosition().x, c.tweenX, 0.01f);
}

// Each case covers 2 real seconds. At scale 0.5 that is 1 s of game time: one game tick, one
// invoke, 50 fixed steps and a quarter of the 4 s tween, so 10 * 1/4 = 2.5. The real ticks stay at
// 2 in every case.
INSTANTIATE_TEST_SUITE_P(Scales, TimeScale,
                         ::testing::Values(ScaleCase{1.0f, 2, 2, 2, 100, 5.0f}, ScaleCase{0.0f, 0, 2, 0, 0, 0.0f},
                                           ScaleCase{0.5f, 1, 2, 1, 50, 2.5f}));

TEST(Time, FrameClocksAndCap) {
  World w;
  w.runFrame(1.0);  // a stall: game time moves at most 1/3 s
  EXPECT_NEAR(w.time().deltaTime, 1.0f / 3.0f, 1e-6);
  EXPECT_NEAR(w.time().unscaledDeltaTime, 1.0f, 1e-6);
  EXPECT_NEAR(w.time().realtimeSinceStartup, 1.0, 1e-9);
  // The capped 1/3 s holds 16 whole steps of 0.02 s, which is 0.32 s; the uncapped second would
  // have given 50.
  EXPECT_EQ(w.time().fixedStepCount, 16);
  w.setTimeScale(0.0f);
  w.runFrame();
  EXPECT_EQ(w.time().deltaTime, 0.0f);
  EXPECT_NEAR(w.time().unscaledDeltaTime, 0.02f, 1e-6);
}

TEST(Time, OneFixedStepPerHeadlessFrame) {
  CallLog log;
  World w;
  auto& p = w.createObject("P").addComponent<Probe>(log, "p");
  w.runFrame();
  runSeconds(w, 10.0);
  // 10 s make 500 frames with one fixed step each. The probe's first frame adds an update but no
  // fixed update, hence 501 against 500.
  EXPECT_EQ(p.fixedUpdates, 500);
  EXPECT_EQ(p.updates, 501);
}

TEST(Sequences, WaitsResumeOnTheRightFrame) {
  World w;
  auto& s = w.createObject("S").addComponent<Scripted>();
  std::vector<std::int64_t> frames;
  // A coroutine lambda reads its captures through the closure object, so the lambda is kept in a
  // named local; a temporary would be gone when the sequence resumes after its first wait.
  auto seq = [&]() -> Sequence {
    frames.push_back(w.time().frameCount);
    co_await nextFrame();
    frames.push_back(w.time().frameCount);
    co_await wait(1.0f);
    frames.push_back(w.time().frameCount);
    // The flag lives in the coroutine frame, which survives the suspension below, so both lambdas
    // may hold a reference to it. The delay of 0.1 s is 5 frames, from 52 to 57.
    bool flag = false;
    s.invoke("Flag", 0.1f, [&] { flag = true; });
    co_await waitUntil([&] { return flag; });
    frames.push_back(w.time().frameCount);
  };
  w.runFrame();
  s.startSequence(seq());
  EXPECT_EQ(frames, (std::vector<std::int64_t>{1})) << "runs at once up to its first wait";
  runSeconds(w, 2.0);
  // Frame 2: next frame. Frame 52: one second later. The flag is set by a delayed call after
  // the sequence pass of frame 57, so the predicate sees it on frame 58.
  EXPECT_EQ(frames, (std::vector<std::int64_t>{1, 2, 52, 58}));
}

TEST(Sequences, ChildSequenceRunsToItsEndFirst) {
  World w;
  auto& s = w.createObject("S").addComponent<Scripted>();
  std::vector<std::string> steps;
  auto child = [&]() -> Sequence {
    steps.push_back("child start");
    co_await wait(0.5f);
    steps.push_back("child end");
  };
  auto parent = [&]() -> Sequence {
    steps.push_back("parent start");
    co_await child();
    steps.push_back("parent end");
  };
  w.runFrame();
  s.startSequence(parent());
  runSeconds(w, 1.0);
  EXPECT_EQ(steps, (std::vector<std::string>{"parent start", "child start", "child end", "parent end"}));
}

// One way to end a sequence from outside. invokesSurvive tells whether a pending delayed call
// still fires afterwards: ending just the sequences leaves it, while deactivating or destroying
// the parent drops it.
struct StopCase {
  const char* name;
  std::function<void(GameObject&, Component&)> stop;
  bool invokesSurvive;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class Stopping : public ::testing::TestWithParam<StopCase> {};

TEST_P(Stopping, SequencesAndDelayedCalls) {
  World w;
  GameObject& parent = w.createObject("Parent");
  GameObject& o = w.createObject("O", &parent);
  auto& s = o.addComponent<Scripted>();
  int ticks = 0;
  int calls = 0;
  auto loop = [&]() -> Sequence {
    for (;;) {
      co_await wait(0.1f);
      ++ticks;
    }
  };
  w.runFrame();
  auto h = s.startSequence(loop());
  // One case destroys the object, after which s would dangle; the Ref turns empty instead, so the
  // checks go through it.
  Ref<Scripted> alive(&s);
  s.invoke("Later", 1.0f, [&] { ++calls; });
  runSeconds(w, 0.5);
  const int before = ticks;
  EXPECT_GT(before, 0);
  // The stop comes at 0.5 s, while the call due at 1 s is still pending. The next 2 s run past
  // that moment, so a surviving call has had its chance to fire.
  GetParam().stop(parent, s);
  runSeconds(w, 2.0);
  EXPECT_EQ(ticks, before);
  if (Scripted* live = alive.get()) {
    EXPECT_FALSE(live->isRunning(h));
    EXPECT_EQ(calls, GetParam().invokesSurvive ? 1 : 0);
  } else {
    EXPECT_EQ(calls, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, Stopping,
    ::testing::Values(StopCase{"parentDeactivated", [](GameObject& p, Component&) { p.setActive(false); }, false},
                      StopCase{"objectRemoved", [](GameObject& p, Component&) { p.world().destroy(p); }, false},
                      StopCase{"stopAllSequences", [](GameObject&, Component& c) { c.stopAllSequences(); }, true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Sequences, SequenceThatDeactivatesItsOwnObjectEndsCleanly) {
  World w;
  auto& s = w.createObject("S").addComponent<Scripted>();
  int after = 0;
  auto seq = [&]() -> Sequence {
    co_await wait(0.1f);
    s.gameObject().setActive(false);
    ++after;  // the rest of this step still runs; the sequence ends at its next wait
    co_await wait(0.1f);
    ++after;
  };
  w.runFrame();
  s.startSequence(seq());
  runSeconds(w, 1.0);
  // Both waits together take about 0.2 s of the 1 s run, so a sequence that went on after the
  // deactivation would have counted to 2.
  EXPECT_EQ(after, 1);
}

TEST(Sequences, RefusedOnInactiveObject) {
  World w;
  setConsoleLogging(false);
  auto& s = w.createObject("S").addComponent<Scripted>();
  s.gameObject().setActive(false);
  bool ran = false;
  auto seq = [&]() -> Sequence {
    ran = true;
    co_return;
  };
  // EXPECT and not ASSERT, because an early return would leave console logging off for the tests
  // that follow. Calling seq() only creates the coroutine; its body runs once started, which the
  // refusal prevents.
  EXPECT_FALSE(s.startSequence(seq()));
  setConsoleLogging(true);
  EXPECT_FALSE(ran);
}

TEST(DelayedCalls, CancelByName) {
  World w;
  auto& s = w.createObject("S").addComponent<Scripted>();
  int a = 0, b = 0;
  s.invoke("HideText", 2.0f, [&] { ++a; });
  s.invoke("Other", 2.0f, [&] { ++b; });
  EXPECT_TRUE(s.isInvoking("HideText"));
  s.cancelInvoke("HideText");
  EXPECT_FALSE(s.isInvoking("HideText"));
  runSeconds(w, 3.0);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
}

TEST(Tweens, CompletionOnRealTimeDuringPause) {
  World w;
  GameObject& o = w.createObject("Panel");
  bool done = false;
  TweenOptions opt;
  // On the game clock this tween would stand still at time scale 0 and not complete.
  opt.clock = Clock::Real;
  opt.onComplete = [&] { done = true; };
  w.tweens().scale(o, {2, 2, 2}, 0.5f, opt);
  w.setTimeScale(0.0f);
  runSeconds(w, 0.6);
  EXPECT_TRUE(done);
  EXPECT_NEAR(o.transform().localScale().x, 2.0f, 1e-5);
}

TEST(Tweens, DieWithTheirObjectWithoutCallback) {
  World w;
  GameObject& o = w.createObject("Coin");
  bool done = false;
  TweenOptions opt;
  opt.onComplete = [&] { done = true; };
  w.tweens().move(o, {0, 5, 0}, 1.0f, opt);
  runSeconds(w, 0.2);
  w.destroy(o);
  runSeconds(w, 2.0);
  EXPECT_FALSE(done);
}

}  // namespace
}  // namespace velmora::engine::core

namespace velmora::engine::core {
namespace {

// A new run of the app resets every registered static to its start value, wherever it lives.
struct RunStaticHolder {
  // The start value is written twice, in the initialiser and in the registration. Keep the two
  // equal, or a reset would give a different value than the first run had.
  static inline int counter = 7;
  VELMORA_RUN_STATIC(counter, 7);
  static inline std::string name = "start";
  VELMORA_RUN_STATIC(name, "start");
};

TEST(RunStatics, ResetPutsEveryRegisteredStaticBack) {
  RunStaticHolder::counter = 99;
  RunStaticHolder::name = "changed";
  resetRunStatics();
  EXPECT_EQ(RunStaticHolder::counter, 7);
  EXPECT_EQ(RunStaticHolder::name, "start");
}

// The result is seconds / 0.02 rounded to the nearest whole frame: 0.029 s is 1.45 frames and
// gives 1, 0.031 s is 1.55 and gives 2.
TEST(Time, HeadlessFramesRoundToTheNearestFrame) {
  const struct {
    double seconds;
    int frames;
  } cases[] = {{0.0, 0}, {0.02, 1}, {0.5, 25}, {3.5, 175}, {0.029, 1}, {0.031, 2}, {60.0, 3000}};
  for (const auto& c : cases) EXPECT_EQ(Time::headlessFrames(c.seconds), c.frames) << c.seconds;
}

}  // namespace
}  // namespace velmora::engine::core
