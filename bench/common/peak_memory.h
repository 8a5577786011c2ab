#pragma once
// The process's peak resident memory so far, for the benchmarks that report it.
#include <sys/resource.h>

namespace velmora::bench {

inline double peakMemoryMB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux reports kilobytes
}

}  // namespace velmora::bench
