#pragma once
// Weak references to scene objects and components: a reference to something that was
// removed reads as empty, never as a dangling pointer.
#include <memory>

namespace velmora::engine::core {

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}             // NOLINT: an empty reference reads naturally as nullptr
  Ref(T* target) { reset(target); }  // NOLINT: taking a reference is as cheap as copying a pointer
  template <typename U>
  Ref(const Ref<U>& other) : owner_(other.owner_), raw_(other.raw_) {}  // NOLINT: upcast

  void reset(T* target = nullptr) {
    raw_ = target;
    owner_ = target ? target->weakFromThis() : std::weak_ptr<const void>{};
  }

  // The live target, or nullptr once it was removed (also right after an immediate removal).
  T* get() const { return (raw_ && !owner_.expired() && !raw_->isDestroyed()) ? raw_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }

 private:
  template <typename U>
  friend class Ref;
  std::weak_ptr<const void> owner_;
  T* raw_ = nullptr;
};

}  // namespace velmora::engine::core
