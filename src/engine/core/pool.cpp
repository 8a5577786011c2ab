#include "engine/core/pool.h"

#include <array>
#include <memory>
#include <mutex>
#include <vector>

namespace velmora::engine::core::detail {
namespace {

constexpr std::size_t kClassBytes = kPoolAlignment;
constexpr std::size_t kMaxPooledBytes = 2048;  // larger components are rare; they use the heap
constexpr std::size_t kClassCount = kMaxPooledBytes / kClassBytes;
constexpr std::size_t kChunkBytes = 64 * 1024;

struct FreeNode {
  FreeNode* next;
};

// One free list per size class, refilled from 64 KB chunks. Chunks are kept for the whole run:
// a game reuses its component memory scene after scene.
struct Pool {
  std::mutex mutex;  // the game is single-threaded; the lock only keeps a stray thread safe
  std::array<FreeNode*, kClassCount> freeLists{};
  std::vector<std::unique_ptr<std::byte[]>> chunks;

  void refill(std::size_t cls) {
    const std::size_t size = (cls + 1) * kClassBytes;
    chunks.push_back(std::make_unique<std::byte[]>(kChunkBytes));
    std::byte* base = chunks.back().get();
    const std::size_t count = kChunkBytes / size;
    // Thread the chunk in address order, so that objects made one after another lie in order.
    for (std::size_t i = count; i-- > 0;) {
      auto* node = reinterpret_cast<FreeNode*>(base + i * size);
      node->next = freeLists[cls];
      freeLists[cls] = node;
    }
  }
};

Pool& pool() {
  static Pool* p = new Pool;  // never destroyed: components may outlive static destruction order
  return *p;
}

std::size_t classOf(std::size_t bytes) { return (bytes + kClassBytes - 1) / kClassBytes - 1; }

}  // namespace

void* poolAllocate(std::size_t bytes) {
  if (bytes == 0) bytes = 1;
  if (bytes > kMaxPooledBytes) return ::operator new(bytes);
  Pool& p = pool();
  std::lock_guard lock(p.mutex);
  const std::size_t cls = classOf(bytes);
  if (!p.freeLists[cls]) p.refill(cls);
  FreeNode* node = p.freeLists[cls];
  p.freeLists[cls] = node->next;
  return node;
}

void poolFree(void* ptr, std::size_t bytes) noexcept {
  if (!ptr) return;
  if (bytes == 0) bytes = 1;
  if (bytes > kMaxPooledBytes) {
    ::operator delete(ptr);
    return;
  }
  Pool& p = pool();
  std::lock_guard lock(p.mutex);
  const std::size_t cls = classOf(bytes);
  auto* node = static_cast<FreeNode*>(ptr);
  node->next = p.freeLists[cls];
  p.freeLists[cls] = node;
}

}  // namespace velmora::engine::core::detail
