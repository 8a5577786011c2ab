#pragma once
// A weak reference to a component through one of its interfaces, for the narrow views one
// component gives another ("what the player's car may ask of its run"): it reads empty once the
// component is removed, like Ref, without the holder knowing the component's type.
#include <cstddef>
#include <memory>

#include "engine/core/component.h"

namespace velmora::engine::core {

template <typename I>
class InterfaceRef {
 public:
  InterfaceRef() = default;
  InterfaceRef(std::nullptr_t) {}  // NOLINT: an empty reference reads naturally as nullptr
  // C is a component that implements I.
  template <typename C>
  InterfaceRef(C* component) {  // NOLINT: as cheap as copying a pointer
    if (!component) return;
    owner_ = component->weakFromThis();
    component_ = component;
    interface_ = component;
  }

  I* get() const { return (component_ && !owner_.expired() && !component_->isDestroyed()) ? interface_ : nullptr; }
  // The component behind the interface while it lives.
  const Component* component() const { return get() ? component_ : nullptr; }
  I* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const I* other) const { return get() == other; }

 private:
  std::weak_ptr<const void> owner_;
  const Component* component_ = nullptr;
  I* interface_ = nullptr;
};

}  // namespace velmora::engine::core
