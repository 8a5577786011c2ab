#pragma once
// The base of every game and engine component: the lifecycle calls, contact reports, owned
// sequences and delayed calls. Call order is written down once, in world.h.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/contact.h"
#include "engine/core/fields.h"
#include "engine/core/sequence.h"

namespace velmora::engine::core {

class GameObject;
class Transform;
class World;

class Component : public std::enable_shared_from_this<Component> {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  World& world() const;
  const std::string& name() const;  // the object's name
  bool compareTag(std::string_view tag) const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const { return activeAndEnabled_; }
  bool isDestroyed() const { return destroyed_; }
  std::weak_ptr<const void> weakFromThis() const { return weak_from_this(); }

  // The published name of the component's type, for dumps and scripts.
  virtual std::string_view typeName() const = 0;
  // The published fields, for dumps and scripts; see VELMORA_FIELDS.
  virtual void exposeFields(FieldSink&) const {}
  // What a script may read besides the fields, by the public accessor's name (`expect field
  // CarController.acceptsInput`): read-only, and left out of the state dump, whose keys the pinned
  // determinism hashes cover.
  virtual void exposeReadouts(FieldSink&) const {}

  // Starts a sequence owned by this component; it runs now up to its first wait. Refused (and
  // logged) while the object is inactive, since it would never be resumed.
  SequenceHandle startSequence(Sequence sequence);
  void stopSequence(SequenceHandle handle);
  void stopAllSequences();
  bool isRunning(SequenceHandle handle) const;

  // Calls fn once after delaySeconds of game time, under a name that cancelInvoke can stop.
  void invoke(std::string name, float delaySeconds, std::function<void()> fn);
  // Calls fn after delaySeconds, then every intervalSeconds, until cancelled.
  void invokeRepeating(std::string name, float delaySeconds, float intervalSeconds, std::function<void()> fn);
  void cancelInvoke(std::string_view name);
  void cancelInvoke();  // every delayed call of this component
  bool isInvoking(std::string_view name) const;

 protected:
  friend class GameObject;
  friend class World;

  // Lifecycle, in the order the engine calls them. The three per-frame calls' defaults tell the
  // engine that the component has none, so it stops calling them; an override never calls them.
  virtual void awake() {}                                  // once, when first active in the hierarchy
  virtual void onEnable() {}                               // each time it becomes active and enabled
  virtual void start() {}                                  // once, before its first every-frame call
  virtual void fixedUpdate() { hasFixedUpdate_ = false; }  // every physics step
  virtual void update() { hasUpdate_ = false; }            // every frame
  virtual void lateUpdate() { hasLateUpdate_ = false; }    // after every frame's updates
  virtual void onDisable() {}                              // each time it stops being active and enabled
  virtual void onDestroy() {}                              // at removal, if it was ever awake
  // The saved values went back to what the store holds (a save that failed took this frame's
  // writes back): whatever this shows from them is shown again from the store.
  virtual void onSavedValuesRestored() {}

 public:
  // Contact reports from the physics world; other is the touching object.
  virtual void onTriggerEnter(GameObject& /*other*/) {}
  virtual void onTriggerExit(GameObject& /*other*/) {}
  virtual void onCollisionEnter(const Collision& /*collision*/) {}
  virtual void onCollisionStay(const Collision& /*collision*/) {}
  virtual void onCollisionExit(const Collision& /*collision*/) {}

 private:
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool activeAndEnabled_ = false;
  bool destroyed_ = false;
  bool startQueued_ = false;
  bool hasFixedUpdate_ = true;
  bool hasUpdate_ = true;
  bool hasLateUpdate_ = true;
};

}  // namespace velmora::engine::core

// Gives a component its published type name: VELMORA_COMPONENT(GameManager)
#define VELMORA_COMPONENT(TypeName)                                \
 public:                                                           \
  static constexpr std::string_view kTypeName = #TypeName;         \
  std::string_view typeName() const override { return kTypeName; } \
                                                                   \
 private:
