#include "engine/core/run_statics.h"

#include <utility>
#include <vector>

namespace velmora::engine::core {

namespace {
// Made on first use: registrations run during static initialisation, in any order of files.
std::vector<std::function<void()>>& resets() {
  static std::vector<std::function<void()>> list;
  return list;
}
}  // namespace

bool registerRunStatic(std::function<void()> reset) {
  resets().push_back(std::move(reset));
  return true;
}

void resetRunStatics() {
  for (const auto& reset : resets()) reset();
}

}  // namespace velmora::engine::core
