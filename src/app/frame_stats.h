#pragma once
// The game's own account of its frames: fps, frame time median and 99th percentile, what the
// last frame drew and the process's memory. `--stats` prints it at the end of a windowed run
// and F3 shows it in the window's corner.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace velmora::app {

struct DrawCounts {
  int sceneDrawCalls = 0;
  int uiDrawCalls = 0;
  int triangles = 0;
  int particles = 0;
};

struct MemoryUse {
  double residentMb = 0.0;  // now
  double peakMb = 0.0;      // the most the process has held since it started
};

// Read from the operating system; zeros where it does not tell.
MemoryUse currentMemoryUse();

class FrameStats {
 public:
  // Frame times kept for the figures: the last minute at 50 fps, so a long run's median stays
  // about what the player sees now.
  static constexpr std::size_t kWindowFrames = 3000;

  // One presented frame: the wall time since the previous one, the part of it spent waiting
  // for the frame cap, and what it drew. Frame times are the rest: the game's own work.
  void addFrame(double intervalSeconds, double idleSeconds, const DrawCounts& counts);
  std::int64_t frames() const { return frames_; }
  double medianMs() const;
  double p99Ms() const;
  double fps() const;  // frames per second of wall time over the kept window, waits included
  const DrawCounts& last() const { return last_; }

  // Several short lines, for the window's corner.
  std::string overlayText() const;
  // The end-of-run report that `--stats` prints.
  void print(std::ostream& out) const;

 private:
  double percentileMs(double share) const;

  std::vector<double> work_, interval_;  // rings of the last kWindowFrames
  std::size_t next_ = 0;
  std::int64_t frames_ = 0;
  DrawCounts last_;
};

}  // namespace velmora::app
