#pragma once
// The clocks of one frame. Game time is scaled by timeScale (0 freezes it); real time is not.
#include <cmath>
#include <cstdint>

namespace velmora::engine::core {

enum class Clock { Game, Real };

struct Time {
  static constexpr float kFixedDeltaSeconds = 0.02f;      // physics step, 50 per game second
  static constexpr float kMaxDeltaSeconds = 1.0f / 3.0f;  // a stalled frame never jumps more
  static constexpr int kHeadlessFramesPerSecond = 50;
  static constexpr double kHeadlessFrameSeconds = 1.0 / kHeadlessFramesPerSecond;

  float timeScale = 1.0f;
  float deltaTime = 0.0f;             // scaled, capped frame time, seconds
  float unscaledDeltaTime = 0.0f;     // real frame time, seconds
  double time = 0.0;                  // game time since start, seconds
  double realtimeSinceStartup = 0.0;  // real time since start, seconds
  double fixedTime = 0.0;             // game time of the last fixed step
  std::int64_t frameCount = 0;        // frames begun
  std::int64_t fixedStepCount = 0;    // fixed steps taken
  bool inFixedStep = false;           // true while physics-step calls run

  // Whole headless frames (1/50 s of real time each) that cover `seconds`, rounded to the nearest.
  static int headlessFrames(double seconds) {
    return static_cast<int>(std::lround(seconds * kHeadlessFramesPerSecond));
  }

  double now(Clock c) const { return c == Clock::Game ? time : realtimeSinceStartup; }
  float delta(Clock c) const { return c == Clock::Game ? deltaTime : unscaledDeltaTime; }
};

}  // namespace velmora::engine::core
