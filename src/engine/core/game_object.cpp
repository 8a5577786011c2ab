/*
 * Keeps each object's effective activity in step with its own flag and its parent's, and has the
 * World wake, enable or disable components to match. A change enters through
 * hierarchyActivityChanged and is carried out by refreshActivity, which settles this object before
 * its children, because a child's result depends on its parent's stored one. Components added
 * later join through attach.
 */
#include "engine/core/game_object.h"

#include <algorithm>
#include <atomic>

#include "engine/core/log.h"
#include "engine/core/scheduler.h"
#include "engine/core/world.h"

namespace velmora::engine::core {

GameObject::GameObject(World& world, std::string name) : world_(world), transform_(*this), name_(std::move(name)) {}

GameObject::~GameObject() = default;

namespace {
std::atomic<std::uint64_t> layerChangeCount{0};
}  // namespace

// Relaxed order is enough for a bare count; it must not be relied on to publish other data between
// threads.
std::uint64_t GameObject::layerChanges() { return layerChangeCount.load(std::memory_order_relaxed); }

// Setting the layer an object already has leaves the count alone: 3 to 3 adds nothing, 3 to 5 adds
// one.
void GameObject::setLayer(int layer) {
  if (layer < 0 || layer > 31) {
    logWarn("layer {} of {} is outside 0-31; kept {}", layer, name_, layer_);
    return;
  }
  if (layer != layer_) layerChangeCount.fetch_add(1, std::memory_order_relaxed);
  layer_ = layer;
}

GameObject* GameObject::parent() const { return transform_.parent() ? &transform_.parent()->gameObject() : nullptr; }

// A match deep under the first child wins over the second child itself. A destroyed child is
// skipped along with everything below it.
GameObject* GameObject::findChild(std::string_view name) const {
  for (Transform* ch : transform_.children()) {
    GameObject& o = ch->gameObject();
    if (o.destroyed_) continue;
    if (o.name_ == name) return &o;
    if (GameObject* deeper = o.findChild(name)) return deeper;
  }
  return nullptr;
}

void GameObject::attach(std::shared_ptr<Component> c) {
  if (destroyed_) {
    logWarn("component {} not added: {} was removed", c->typeName(), name_);
    return;
  }
  Component* raw = c.get();
  // Set before the world hears of the component, whose own world() and name() go through owner_.
  raw->owner_ = this;
  components_.push_back(std::move(c));
  world_.registerComponent(raw);
  if (world_.building()) {
    world_.queueWake(raw);
  } else if (activeInHierarchy_) {
    world_.wake(raw);
  }
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active || destroyed_) return;
  const bool was = activeInHierarchy_;
  activeSelf_ = active;
  hierarchyActivityChanged(was);
}

void GameObject::hierarchyActivityChanged(bool wasActive) {
  const bool now = activeSelf_ && (!parent() || parent()->activeInHierarchy_);
  if (now == wasActive && now == activeInHierarchy_) return;
  refreshActivity();
}

void GameObject::refreshActivity() {
  if (destroyed_) return;
  const bool now = activeSelf_ && (!parent() || parent()->activeInHierarchy_);
  if (now != activeInHierarchy_) {
    // Stored before any callback runs, so that callbacks see the new state.
    activeInHierarchy_ = now;
    // Callbacks may add components; walk a copy so that the list can grow safely.
    auto comps = components_;
    for (auto& c : comps) {
      // A callback may switch the object back; the nested refresh has then dealt with the
      // components, and the rest of this walk must not apply the outdated state.
      if (c->destroyed_ || activeInHierarchy_ != now) continue;
      if (now) {
        if (world_.building()) {
          if (!c->awoken_) world_.queueWake(c.get());
          continue;
        }
        if (!c->awoken_) {
          world_.wake(c.get());
        } else if (c->enabled_ && !c->activeAndEnabled_) {
          world_.enable(c.get());
        }
      } else {
        if (c->activeAndEnabled_) world_.disable(c.get());
        // Done for disabled components too, since startSequence asks only that the object be
        // active.
        world_.scheduler().stopOwnedBy(c.get());
      }
    }
  }
  // Children are visited even when this object did not change, and each works out its own state:
  // one whose own flag is off stays inactive under a parent switched on. The copy keeps the walk
  // valid if a callback reparents a child.
  std::vector<Transform*> kids = transform_.children();
  for (Transform* ch : kids) ch->gameObject().refreshActivity();
}

}  // namespace velmora::engine::core
