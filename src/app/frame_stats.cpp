/*
 * Keeps the latest frame times in two rings and works out the figures from them on request. Median
 * and 99th percentile come from the work times, fps from the full intervals, so 4 ms of work in a
 * capped 20 ms frame reads as 4 ms and 50 fps.
 */
#include "app/frame_stats.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <numeric>
#include <ostream>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

namespace velmora::app {

MemoryUse currentMemoryUse() {
  MemoryUse m;
  // Linux: pages resident now; the peak comes from the kernel's own high-water mark.
  std::ifstream statm("/proc/self/statm");
  long sizePages = 0, residentPages = 0;
  if (statm >> sizePages >> residentPages) {
    // Pages to megabytes: 25600 pages of 4096 bytes are 100 MB.
    m.residentMb = static_cast<double>(residentPages) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
  }
  rusage usage{};
  // Linux gives ru_maxrss in kilobytes, so a single division makes megabytes.
  if (getrusage(RUSAGE_SELF, &usage) == 0) m.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  return m;
}

void FrameStats::addFrame(double intervalSeconds, double idleSeconds, const DrawCounts& counts) {
  const double work = std::max(0.0, intervalSeconds - idleSeconds);
  // While the rings fill, next_ stays 0, which is the oldest entry once they are full. Both share
  // that index, so they must be written together.
  if (work_.size() < kWindowFrames) {
    work_.push_back(work);
    interval_.push_back(intervalSeconds);
  } else {
    work_[next_] = work;
    interval_[next_] = intervalSeconds;
    next_ = (next_ + 1) % kWindowFrames;
  }
  ++frames_;
  last_ = counts;
}

double FrameStats::percentileMs(double share) const {
  if (work_.empty()) return 0.0;
  // Works on a copy, because nth_element reorders its input and the ring needs its order to know
  // the oldest frame.
  std::vector<double> sorted = work_;
  // Rounds to the nearest index: with 101 frames, a share of 0.5 picks index 50 and 0.99 picks
  // index 99.
  const auto k = static_cast<std::size_t>(share * static_cast<double>(sorted.size() - 1) + 0.5);
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(k), sorted.end());
  return sorted[k] * 1000.0;
}

double FrameStats::medianMs() const { return percentileMs(0.5); }
double FrameStats::p99Ms() const { return percentileMs(0.99); }

double FrameStats::fps() const {
  const double total = std::accumulate(interval_.begin(), interval_.end(), 0.0);
  // Frames over total time, not a mean of rates: frames of 10 and 30 ms give 2 / 0.04 = 50.
  return total > 0.0 ? static_cast<double>(interval_.size()) / total : 0.0;
}

std::string FrameStats::overlayText() const {
  const MemoryUse mem = currentMemoryUse();
  // snprintf cuts off what does not fit, so a longer text needs a larger buffer.
  char buf[256];
  std::snprintf(buf, sizeof buf,
                "%.0f fps\nframe %.1f ms median, %.1f ms p99\n%d + %d draw calls, %d triangles\n%d particles\n"
                "%.0f MB (peak %.0f MB)",
                fps(), medianMs(), p99Ms(), last_.sceneDrawCalls, last_.uiDrawCalls, last_.triangles, last_.particles,
                mem.residentMb, mem.peakMb);
  return buf;
}

void FrameStats::print(std::ostream& out) const {
  const MemoryUse mem = currentMemoryUse();
  char buf[512];
  std::snprintf(buf, sizeof buf,
                "stats: %lld frames, %.1f fps, frame time %.2f ms median, %.2f ms p99\n"
                "stats: last frame %d scene draw calls, %d UI draw calls, %d triangles, %d particles\n"
                "stats: memory %.1f MB resident, %.1f MB peak\n",
                static_cast<long long>(frames_), fps(), medianMs(), p99Ms(), last_.sceneDrawCalls, last_.uiDrawCalls,
                last_.triangles, last_.particles, mem.residentMb, mem.peakMb);
  out << buf;
}

}  // namespace velmora::app
