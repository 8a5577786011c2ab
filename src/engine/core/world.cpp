/*
 * Drives the frame loop and the life of objects and components, from creation through waking,
 * starting and per-frame calls to removal. New components wait in a queue until the build closes,
 * then in another until their start, and runPhase calls those that are started and enabled.
 * Removal goes in stages: destroyNow or destroyComponentNow makes the last calls and sets flags,
 * compact drops the flagged entries from the lists, and clearing graveyard_ lets go of the memory.
 * The lists hold raw pointers, so within a frame compact has to come before that clearing.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/scheduler.h"

namespace velmora::engine::core {
namespace {
// A step also runs when the accumulator is within this many seconds of a whole step, so rounding
// from repeated adding and subtracting does not put it off by a frame.
constexpr double kStepEpsilon = 1e-9;
World* gCurrentWorld = nullptr;

// Lists an object before its children. Callers get a finished list, so calls made while going
// through it may change the tree without upsetting the walk.
void preOrder(GameObject& o, std::vector<GameObject*>& out) {
  out.push_back(&o);
  for (Transform* ch : o.transform().children()) preOrder(ch->gameObject(), out);
}
}  // namespace

World::World(std::filesystem::path assetsDir, std::uint64_t seed)
    : random_(seed), resources_(std::move(assetsDir)), tweens_(time_), scheduler_(std::make_unique<Scheduler>(time_)) {
  gCurrentWorld = this;
}

World* World::current() { return gCurrentWorld; }

World::~World() {
  // Quitting: every object gets its disable and destroy calls, survivors included.
  std::vector<GameObject*> roots;
  // Roots are gathered first because removal calls run component code, which may add to objects_
  // during the loop.
  for (auto& o : objects_) {
    if (!o->destroyed_ && !o->parent()) roots.push_back(o.get());
  }
  for (GameObject* r : roots) destroyNow(*r);
  graveyard_.clear();
  // A world made later has taken this place already and keeps it.
  if (gCurrentWorld == this) gCurrentWorld = nullptr;
}

World::BuildScope::BuildScope(World& w) : world_(w) { ++world_.buildDepth_; }

World::BuildScope::~BuildScope() {
  // Scopes nest, as when a scene builder instantiates a template; only the outermost one wakes the
  // components.
  if (--world_.buildDepth_ == 0) world_.closeBuild();
}

// Can re-enter itself: an instantiate inside an awake closes its own scope, and that inner pass
// works through the queue from the start and clears it. The awoken_ test keeps a component from
// waking twice, and the outer loop then ends because its index is past the size.
void World::closeBuild() {
  // Waking may build more (a template inside awake); those join the queue and wake in turn.
  for (std::size_t i = 0; i < pendingWake_.size(); ++i) {
    Component* c = pendingWake_[i];
    if (c->destroyed_ || c->awoken_) continue;
    if (c->gameObject().activeInHierarchy()) wake(c);
  }
  pendingWake_.clear();
}

GameObject& World::createObject(std::string name, GameObject* parent) {
  auto obj = std::make_shared<GameObject>(*this, std::move(name));
  GameObject& ref = *obj;
  objects_.push_back(std::move(obj));
  if (parent && !parent->destroyed_) ref.transform_.attachTo(&parent->transform_);
  // Worked out after attaching, since it depends on the parent: an object made under an inactive
  // parent starts inactive.
  ref.activeInHierarchy_ = ref.activeSelf_ && (!ref.parent() || ref.parent()->activeInHierarchy_);
  return ref;
}

GameObject& World::instantiate(const Template& tpl, glm::vec3 position, glm::quat rotation, GameObject* parent) {
  BuildScope scope(*this);
  GameObject& root = createObject(tpl.name, parent);
  // The pose is in world space even under a parent, and is set before build runs so that the
  // builder finds the root in place.
  root.transform().setPosition(position);
  root.transform().setRotation(rotation);
  if (tpl.build) guarded("template " + tpl.name, [&] { tpl.build(root); });
  return root;
}

// Joins all three passes without knowing which calls the component has; runPhase finds out after
// the first call and compact then drops it from the passes it has no use for.
void World::registerComponent(Component* c) {
  components_.push_back(c);
  fixedList_.push_back(c);
  updateList_.push_back(c);
  lateList_.push_back(c);
}

void World::runPhase(std::vector<Component*>& list, bool Component::*has, const char* call, void (Component::*fn)()) {
  // Creation order; components added during the pass join at the end and are not started yet.
  for (std::size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    // This also passes over components removed earlier in the pass: removal disables them, and
    // they stay allocated until the end of the frame.
    if (!c->activeAndEnabled_ || !c->started_) continue;
    guardedCall(c, call, [&] { (c->*fn)(); });
    if (!(c->*has)) needsCompaction_ = true;  // it has no such call: drop it from this pass
  }
}

void World::wake(Component* c) {
  if (c->awoken_ || c->destroyed_) return;
  // Set before the call, so that a nested wake during awake returns at once.
  c->awoken_ = true;
  guarded(std::string(c->typeName()) + ".awake", [&] { c->awake(); });
  // Everything is tested again because awake may have removed, disabled or deactivated the
  // component, or have enabled it already.
  if (!c->destroyed_ && c->enabled_ && c->gameObject().activeInHierarchy() && !c->activeAndEnabled_) enable(c);
}

void World::enable(Component* c) {
  c->activeAndEnabled_ = true;
  // startQueued_ keeps a component that is switched off and on again before its start from being
  // queued twice.
  if (!c->started_ && !c->startQueued_) {
    c->startQueued_ = true;
    pendingStart_.push_back(c);
  }
  guarded(std::string(c->typeName()) + ".onEnable", [&] { c->onEnable(); });
}

void World::disable(Component* c) {
  c->activeAndEnabled_ = false;
  guarded(std::string(c->typeName()) + ".onDisable", [&] { c->onDisable(); });
}

void World::destroy(GameObject& object) {
  if (object.destroyed_ || object.pendingDestroy_) return;
  object.pendingDestroy_ = true;
  destroyQueue_.emplace_back(&object);
}

void World::destroy(Component& component) {
  if (component.destroyed_) return;
  // The same component may be queued twice; the second removal finds destroyed_ set and does
  // nothing.
  componentDestroyQueue_.emplace_back(&component);
}

void World::destroyImmediate(GameObject& object) { destroyNow(object); }

void World::dontDestroyOnLoad(GameObject& object) {
  GameObject* root = &object;
  while (root->parent()) root = root->parent();
  // The mark goes on the root because performSceneLoad looks only at roots when it picks what to
  // remove.
  root->survivesLoads_ = true;
}

void World::destroyNow(GameObject& object) {
  if (object.destroyed_) return;
  std::vector<GameObject*> subtree;
  preOrder(object, subtree);
  // Disable calls first (parents before children), then removal calls, as a player would see it
  // vanish at once; the objects stay allocated until the end of the frame.
  for (GameObject* o : subtree) {
    o->pendingDestroy_ = true;
    // A copy, since onDisable may add or remove components of this object.
    auto comps = o->components_;
    for (auto& c : comps) {
      if (c->activeAndEnabled_) disable(c.get());
      scheduler_->stopOwnedBy(c.get());
    }
  }
  for (GameObject* o : subtree) {
    auto comps = o->components_;
    for (auto& c : comps) {
      if (c->destroyed_) continue;
      if (c->awoken_) guarded(std::string(c->typeName()) + ".onDestroy", [&] { c->onDestroy(); });
      c->destroyed_ = true;
      // Stopped a second time to catch sequences and delayed calls that onDestroy itself started.
      scheduler_->stopOwnedBy(c.get());
      graveyard_.push_back(c);
    }
    tweens_.cancelAll(*o);
    o->destroyed_ = true;
    o->activeInHierarchy_ = false;
    graveyard_.push_back(o->shared_from_this());
  }
  // Only the top of the subtree is detached, so the living parent no longer lists it; the removed
  // objects below stay linked to each other.
  if (object.transform_.parent_) object.transform_.attachTo(nullptr);
  needsCompaction_ = true;
}

void World::destroyComponentNow(Component& c) {
  if (c.destroyed_) return;
  if (c.activeAndEnabled_) disable(&c);
  scheduler_->stopOwnedBy(&c);
  if (c.awoken_) guarded(std::string(c.typeName()) + ".onDestroy", [&] { c.onDestroy(); });
  c.destroyed_ = true;
  scheduler_->stopOwnedBy(&c);
  auto& list = c.owner_->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
  if (it != list.end()) {
    // Kept here before the erase, which could otherwise free the component while its own call is
    // still running.
    graveyard_.push_back(*it);
    list.erase(it);
  }
  needsCompaction_ = true;
}

GameObject* World::findObject(std::string_view name) const {
  for (auto& o : objects_) {
    if (!o->destroyed_ && o->activeInHierarchy_ && o->name_ == name) return o.get();
  }
  return nullptr;
}

GameObject* World::findObjectIncludingInactive(std::string_view name) const {
  for (auto& o : objects_) {
    if (!o->destroyed_ && o->name_ == name) return o.get();
  }
  return nullptr;
}

void World::showSavedValuesAgain() {
  // A copy: a component may create or destroy others while it refreshes.
  for (Component* c : liveComponents()) {
    if (!c->isDestroyed() && c->started_ && c->isActiveAndEnabled()) c->onSavedValuesRestored();
  }
}

std::vector<Component*> World::liveComponents() const {
  std::vector<Component*> out;
  for (Component* c : components_) {
    if (!c->destroyed_) out.push_back(c);
  }
  return out;
}

std::vector<GameObject*> World::liveObjects() const {
  std::vector<GameObject*> out;
  for (auto& o : objects_) {
    if (!o->destroyed_) out.push_back(o.get());
  }
  return out;
}

bool World::loadScene(std::string_view name) {
  auto info = scenes_.find(name);
  if (!info) {
    logError("scene {} is not registered", name);
    return false;
  }
  // A later request in the same frame replaces this one, as there is a single pending slot.
  pendingLoad_ = PendingLoad{*info, time_.frameCount, nullptr};
  return true;
}

bool World::loadScene(int buildIndex) {
  auto info = scenes_.find(buildIndex);
  if (!info) {
    logError("no scene has build index {}", buildIndex);
    return false;
  }
  pendingLoad_ = PendingLoad{*info, time_.frameCount, nullptr};
  return true;
}

// Asked for in frame 10, the load may happen from frame 11: the end of frame 10 sets progress to
// 0.9, and the end of frame 11 loads the scene and sets isDone.
std::shared_ptr<AsyncLoad> World::loadSceneAsync(std::string_view name) {
  auto op = std::make_shared<AsyncLoad>();
  auto info = scenes_.find(name);
  if (!info) {
    logError("scene {} is not registered", name);
    return op;
  }
  // "In the background": the new scene arrives at the end of the next frame, not this one.
  pendingLoad_ = PendingLoad{*info, time_.frameCount + 1, op};
  return op;
}

std::shared_ptr<AsyncLoad> World::loadSceneAsync(int buildIndex) {
  auto info = scenes_.find(buildIndex);
  if (!info) {
    logError("no scene has build index {}", buildIndex);
    return std::make_shared<AsyncLoad>();
  }
  return loadSceneAsync(info->name);
}

void World::addSceneLoadListener(std::function<void(const SceneInfo&)> listener) {
  sceneLoadListeners_.push_back(std::move(listener));
}

// The order matters: systems hear of the unload while the old objects still exist, the old scene
// is gone before the new one is built, and activeScene_ is set before the builder runs. The build
// scope closes before sceneLoaded and the listeners, so the new components have had their awake by
// then.
void World::performSceneLoad(const SceneInfo& info) {
  for (System* s : systems_) s->sceneUnloading();
  std::vector<GameObject*> roots;
  for (auto& o : objects_) {
    if (!o->destroyed_ && !o->parent() && !o->survivesLoads_) roots.push_back(o.get());
  }
  for (GameObject* r : roots) destroyNow(*r);
  compact();
  graveyard_.clear();
  activeScene_ = info;
  logInfo("scene loaded: {}", info.name);
  if (const SceneBuilder* b = scenes_.builder(info.name)) {
    BuildScope scope(*this);
    guarded("scene " + info.name, [&] { (*b)(*this); });
  }
  for (System* s : systems_) s->sceneLoaded();
  for (auto& l : sceneLoadListeners_) guarded("scene load listener", [&] { l(info); });
}

void World::setTimeScale(float scale) { time_.timeScale = std::max(0.0f, scale); }

void World::addSystem(System* system) {
  if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void World::removeSystem(System* system) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

void World::runFrame(double realDeltaSeconds) {
  // 1-2. Clocks.
  if (!(realDeltaSeconds >= 0.0) || !std::isfinite(realDeltaSeconds)) realDeltaSeconds = 0.0;
  ++time_.frameCount;
  time_.unscaledDeltaTime = static_cast<float>(realDeltaSeconds);
  time_.realtimeSinceStartup += realDeltaSeconds;
  // Only game time is capped. A 0.5 s frame at timeScale 0.5 gives 1/3 x 0.5, about 0.167 s: eight
  // fixed steps with about 0.007 s carried over, while the real clock moves on by the full 0.5 s.
  const double scaled = std::min(realDeltaSeconds, static_cast<double>(Time::kMaxDeltaSeconds)) * time_.timeScale;
  time_.deltaTime = static_cast<float>(scaled);
  time_.time += scaled;

  // 3. Fixed steps.
  fixedAccumulator_ += scaled;
  int steps = 0;
  while (fixedAccumulator_ + kStepEpsilon >= Time::kFixedDeltaSeconds) {
    // At timeScale 1 a capped frame plus the carried rest needs at most 17 steps, so the limit is
    // met only at higher scales: at 2, about 0.667 s would need 33.
    if (steps == kMaxFixedStepsPerFrame) {
      fixedAccumulator_ = 0.0;  // too far behind: drop the excess rather than spiral
      break;
    }
    fixedAccumulator_ -= Time::kFixedDeltaSeconds;
    ++steps;
    time_.inFixedStep = true;
    runPhase(fixedList_, &Component::hasFixedUpdate_, "fixedUpdate", &Component::fixedUpdate);
    for (System* s : systems_) s->physicsStep(Time::kFixedDeltaSeconds);
    ++time_.fixedStepCount;
    time_.fixedTime += Time::kFixedDeltaSeconds;
    // Cleared before sequences resume, so they run outside the step and see fixedTime already
    // moved on.
    time_.inFixedStep = false;
    scheduler_->resumeFixedStepWaits();
  }

  // 4. Input.
  for (System* s : systems_) s->pollInput();

  // 5. Start, update, sequences, delayed calls, tweens.
  for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    if (c->destroyed_) continue;
    c->startQueued_ = false;
    if (!c->activeAndEnabled_ || c->started_) continue;  // queued again when next enabled
    c->started_ = true;
    guarded(std::string(c->typeName()) + ".start", [&] { c->start(); });
  }
  pendingStart_.clear();
  runPhase(updateList_, &Component::hasUpdate_, "update", &Component::update);
  scheduler_->resumeFrameWaits();
  scheduler_->runDueInvokes();
  tweens_.update();

  // 6. Late update, drawing.
  runPhase(lateList_, &Component::hasLateUpdate_, "lateUpdate", &Component::lateUpdate);
  for (System* s : systems_) s->draw();

  // 7. End of frame.
  endOfFrame();
}

void World::endOfFrame() {
  processDestroyQueues();
  if (pendingLoad_ && pendingLoad_->notBeforeFrame <= time_.frameCount) {
    // Taken out of the slot before loading, so that a load requested by the new scene's awake
    // calls is kept for the end of the next frame.
    PendingLoad load = std::move(*pendingLoad_);
    pendingLoad_.reset();
    performSceneLoad(load.info);
    if (load.async) {
      load.async->progress = 1.0f;
      load.async->isDone = true;
    }
    // The new scene's awake calls may have removed objects (a second copy of a service).
    processDestroyQueues();
  } else if (pendingLoad_ && pendingLoad_->async) {
    pendingLoad_->async->progress = 0.9f;
  }
  compact();
  graveyard_.clear();
}

void World::processDestroyQueues() {
  // Removal calls may queue more removals; take them until none are left.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    // Taken into a local list because removal calls may append to the member queue while this one
    // is being walked.
    auto objs = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& r : objs) {
      if (GameObject* o = r.get()) destroyNow(*o);
    }
    auto comps = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (auto& r : comps) {
      if (Component* c = r.get()) destroyComponentNow(*c);
    }
  }
}

// Slots count up from 0 for the whole process, and typeSlot keeps each type's number in a static,
// which is why it is the same in every world.
std::size_t World::newTypeSlot() {
  static std::atomic<std::size_t> next{0};
  return next++;
}

void World::compact() {
  if (!needsCompaction_) return;
  needsCompaction_ = false;
  // The type indexes drop the removed components and count what they had seen anew.
  std::vector<std::size_t> aliveBefore(components_.size() + 1, 0);
  for (std::size_t i = 0; i < components_.size(); ++i)
    aliveBefore[i + 1] = aliveBefore[i] + (components_[i]->destroyed_ ? 0 : 1);
  for (const std::unique_ptr<TypeIndex>& index : typeIndexes_) {
    // Services draw on the same slot numbers as type look-ups, so some slots here have no index.
    if (!index) continue;
    std::erase_if(index->matches, [](const TypedComponent& m) { return m.component->destroyed_; });
    index->scanned = aliveBefore[index->scanned];
  }
  components_.erase(std::remove_if(components_.begin(), components_.end(), [](Component* c) { return c->destroyed_; }),
                    components_.end());
  auto prune = [](std::vector<Component*>& list, bool Component::*has) {
    list.erase(std::remove_if(list.begin(), list.end(), [has](Component* c) { return c->destroyed_ || !(c->*has); }),
               list.end());
  };
  prune(fixedList_, &Component::hasFixedUpdate_);
  prune(updateList_, &Component::hasUpdate_);
  prune(lateList_, &Component::hasLateUpdate_);
  pendingStart_.erase(
      std::remove_if(pendingStart_.begin(), pendingStart_.end(), [](Component* c) { return c->destroyed_; }),
      pendingStart_.end());
  pendingWake_.erase(
      std::remove_if(pendingWake_.begin(), pendingWake_.end(), [](Component* c) { return c->destroyed_; }),
      pendingWake_.end());
  // Objects removed since the last clearing are still held by graveyard_, so dropping them here
  // does not free them yet.
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](auto& o) { return o->destroyed_; }),
                 objects_.end());
}

}  // namespace velmora::engine::core
