#pragma once
// A small-object pool for components. Components are walked every frame in creation order, so
// keeping them side by side in memory (not scattered between their objects) is what makes a
// frame of thousands of components cheap: the walk reads memory in order instead of missing the
// cache on every one.
#include <cstddef>
#include <new>

namespace velmora::engine::core {

namespace detail {
void* poolAllocate(std::size_t bytes);
void poolFree(void* p, std::size_t bytes) noexcept;
inline constexpr std::size_t kPoolAlignment = 16;
}  // namespace detail

template <typename T>
struct PoolAllocator {
  using value_type = T;
  PoolAllocator() = default;
  template <typename U>
  PoolAllocator(const PoolAllocator<U>&) {}  // NOLINT: rebinding, as allocate_shared needs

  T* allocate(std::size_t n) {
    if constexpr (alignof(T) > detail::kPoolAlignment) {
      return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t(alignof(T))));
    } else {
      return static_cast<T*>(detail::poolAllocate(n * sizeof(T)));
    }
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if constexpr (alignof(T) > detail::kPoolAlignment) {
      ::operator delete(p, std::align_val_t(alignof(T)));
    } else {
      detail::poolFree(p, n * sizeof(T));
    }
  }
  template <typename U>
  bool operator==(const PoolAllocator<U>&) const {
    return true;
  }
};

}  // namespace velmora::engine::core
