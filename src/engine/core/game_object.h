#pragma once
// A scene object: name, tag, layer, active flag, transform and components. Made only through
// World (createObject, instantiate), removed only through World (destroy).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/pool.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace velmora::engine::core {

class World;

class GameObject : public std::enable_shared_from_this<GameObject> {
 public:
  GameObject(World& world, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  World& world() const { return world_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer);  // 0-31
  // How many times any object's layer has changed in this process: the physics looks for the
  // objects whose layer moved only when this has moved.
  static std::uint64_t layerChanges();

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  bool isDestroyed() const { return destroyed_; }
  bool isPendingDestroy() const { return pendingDestroy_; }
  std::weak_ptr<const void> weakFromThis() const { return weak_from_this(); }

  GameObject* parent() const;
  // Depth-first search of the children (not this object) by name, inactive ones included.
  GameObject* findChild(std::string_view name) const;

  // Adds a component; it wakes now if the object is active (or when the current build ends).
  template <typename T, typename... Args>
  T& addComponent(Args&&... args) {
    auto c = std::allocate_shared<T>(PoolAllocator<T>{}, std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }

  template <typename T>
  T* getComponent() const {
    for (auto& c : components_) {
      if (!c->isDestroyed())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }

  // This object's or the first descendant's component; inactive ones only when asked.
  template <typename T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (Transform* ch : transform_.children()) {
      if (auto* t = ch->gameObject().getComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }

  template <typename T>
  T* getComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent()) {
      if (auto* t = o->getComponent<T>()) return t;
    }
    return nullptr;
  }

  template <typename T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collect<T>(out, includeInactive);
    return out;
  }

  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

 private:
  friend class World;
  friend class Transform;

  template <typename T>
  void collect(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_) {
      if (!c->isDestroyed())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    for (Transform* ch : transform_.children()) ch->gameObject().collect<T>(out, includeInactive);
  }

  void attach(std::shared_ptr<Component> c);
  // Re-evaluates activity after setActive or a reparent; wasActive is the state before.
  void hierarchyActivityChanged(bool wasActive);
  void refreshActivity();

  World& world_;
  Transform transform_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyed_ = false;
  bool pendingDestroy_ = false;
  bool survivesLoads_ = false;
  std::vector<std::shared_ptr<Component>> components_;
};

// Shows or hides a referenced object; an empty reference (never set, or removed) is left alone.
inline void setActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* o = object.get()) o->setActive(active);
}

}  // namespace velmora::engine::core
