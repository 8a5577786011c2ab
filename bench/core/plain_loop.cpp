/*
 * Builds do-nothing objects whose concrete type stays private to this file.
 */
#include "plain_loop.h"

namespace {
struct PlainIdle final : Plain {
  void update() override {}
};
}  // namespace

std::vector<std::unique_ptr<Plain>> makePlainObjects(int count) {
  std::vector<std::unique_ptr<Plain>> items;
  // Count must not be negative: the cast would wrap and reserve would throw.
  items.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) items.push_back(std::make_unique<PlainIdle>());
  return items;
}
