#pragma once
// The running game: every scene object, the frame loop, the clocks, scenes, sequences, delayed
// calls and tweens. Frame order, every frame:
//
//   1. real time advances (headless: exactly 1/50 s);
//   2. deltaTime = min(real frame time, 1/3 s) x timeScale; unscaledDeltaTime = real frame time;
//   3. fixed steps: scaled time accumulates; for each whole 0.02 s: every enabled component's
//      fixedUpdate, the systems' physics step (which reports triggers and contacts), then
//      sequences waiting for a fixed step; at most kMaxFixedStepsPerFrame, the excess dropped;
//   4. the systems poll input;
//   5. start for components not yet started, then update (creation order), then due sequences
//      and delayed calls, then tweens;
//   6. lateUpdate, then the systems draw;
//   7. end of frame: objects marked for removal are removed; a requested scene load happens.
//
// Component calls: awake once when first active in the hierarchy (after the current build, so
// builders can wire fields first), onEnable each time active and enabled, start once before the
// first update, onDisable each time it stops, onDestroy at removal. Deactivating an object
// disables its components and stops their sequences and delayed calls.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/tween.h"

namespace velmora::engine::core {

class Scheduler;

// Engine modules that join the frame: physics, input, drawing.
class System {
 public:
  virtual ~System() = default;
  virtual void physicsStep(float /*deltaSeconds*/) {}
  virtual void pollInput() {}
  virtual void draw() {}
  virtual void sceneUnloading() {}  // before the old scene's objects are removed
  virtual void sceneLoaded() {}     // after the new scene was built
};

// A template builds an object tree under the root it is given; instantiate is the only way
// the game makes cars, rockets, pick-ups, rows and buttons at run time.
struct Template {
  std::string name;
  std::function<void(GameObject& root)> build;
};

struct AsyncLoad {
  bool isDone = false;
  float progress = 0.0f;
};

class World {
 public:
  static constexpr int kMaxFixedStepsPerFrame = 17;  // 1/3 s of capped frame time in 0.02 s steps

  explicit World(std::filesystem::path assetsDir = {}, std::uint64_t seed = 1);
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  ~World();

  // The world of the running game (the last one made and not yet ended), for the few static
  // look-ups the game's names need, such as a singleton's Instance; everything else is passed its
  // world.
  static World* current();

  // --- objects
  GameObject& createObject(std::string name, GameObject* parent = nullptr);
  GameObject& instantiate(const Template& tpl, glm::vec3 position = {}, glm::quat rotation = {1, 0, 0, 0},
                          GameObject* parent = nullptr);
  void destroy(GameObject& object);    // at the end of this frame
  void destroy(Component& component);  // at the end of this frame
  void destroyImmediate(GameObject& object);
  void dontDestroyOnLoad(GameObject& object);  // marks the root of object's tree to survive loads

  // While a build scope is open, components wake only when it closes, so a builder can create a
  // whole tree and wire its fields before any awake runs. Scene builders and templates use one.
  class BuildScope {
   public:
    explicit BuildScope(World& w);
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    World& world_;
  };

  // The first active object of that name in creation order, or nullptr.
  GameObject* findObject(std::string_view name) const;
  // As findObject, but inactive objects count too.
  GameObject* findObjectIncludingInactive(std::string_view name) const;
  // The first component of type T on an active object, in creation order.
  template <typename T>
  T* findFirst() const {
    for (const TypedComponent& m : componentsOfType<T>()) {
      if (!m.component->isDestroyed() && m.component->gameObject().activeInHierarchy()) return static_cast<T*>(m.typed);
    }
    return nullptr;
  }
  template <typename T>
  std::vector<T*> findAll(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const TypedComponent& m : componentsOfType<T>()) {
      if (!m.component->isDestroyed() && (includeInactive || m.component->gameObject().activeInHierarchy()))
        out.push_back(static_cast<T*>(m.typed));
    }
    return out;
  }
  // Every live component in creation order (for dumps and scripts).
  std::vector<Component*> liveComponents() const;
  // Every live object in creation order.
  std::vector<GameObject*> liveObjects() const;
  // Tells every started, active component that the saved values went back to the store's.
  void showSavedValuesAgain();

  // --- scenes
  SceneRegistry& scenes() { return scenes_; }
  const SceneInfo& activeScene() const { return activeScene_; }
  bool loadScene(std::string_view name);  // at the end of this frame; false if unknown
  bool loadScene(int buildIndex);
  std::shared_ptr<AsyncLoad> loadSceneAsync(std::string_view name);  // done a frame or two later
  std::shared_ptr<AsyncLoad> loadSceneAsync(int buildIndex);
  bool sceneLoadPending() const { return pendingLoad_.has_value(); }
  // Runs after each scene load (the store takes its checkpoint there).
  void addSceneLoadListener(std::function<void(const SceneInfo&)> listener);

  // --- time and frames
  const Time& time() const { return time_; }
  void setTimeScale(float scale);
  float timeScale() const { return time_.timeScale; }
  void runFrame(double realDeltaSeconds = Time::kHeadlessFrameSeconds);

  // --- shared engine parts
  Random& random() { return random_; }
  Resources& resources() { return resources_; }
  Tweens& tweens() { return tweens_; }
  Scheduler& scheduler() { return *scheduler_; }
  void addSystem(System* system);  // not owned; must outlive the world or be removed
  void removeSystem(System* system);

  // Engine services (store, platform, audio) reachable from components without globals.
  template <typename T>
  void provide(T* service) {
    const std::size_t slot = typeSlot<T>();
    if (slot >= services_.size()) services_.resize(slot + 1, nullptr);
    services_[slot] = service;
  }
  template <typename T>
  T* service() const {
    const std::size_t slot = typeSlot<T>();
    return slot < services_.size() ? static_cast<T*>(services_[slot]) : nullptr;
  }

  // Whether anything draws this world's frames (a window). Headless, work that only serves the
  // picture (shadows laid on the track, particles) is skipped: it cannot change the game.
  bool isDrawn() const { return drawn_; }
  void setDrawn(bool drawn) { drawn_ = drawn; }

  // Set when a component asks the game to end (quit); the app's loop reads it.
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

 private:
  friend class GameObject;
  friend class Component;

  // A small number per type asked for, the same in every world: services and the type indexes
  // are found by it at a position in a list, not by hashing the type's name on every question
  // (the game asks for the same few types many times a frame).
  static std::size_t newTypeSlot();
  template <typename T>
  static std::size_t typeSlot() {
    static const std::size_t slot = newTypeSlot();
    return slot;
  }

  // The index behind findFirst and findAll: per type asked for, its components in creation
  // order, each cast once when first seen (the game asks the same few types every frame).
  struct TypedComponent {
    Component* component;
    void* typed;  // the same object as the asked type
  };
  struct TypeIndex {
    std::vector<TypedComponent> matches;
    std::size_t scanned = 0;  // components_ seen so far
  };
  template <typename T>
  const std::vector<TypedComponent>& componentsOfType() const {
    const std::size_t slot = typeSlot<T>();
    if (slot >= typeIndexes_.size()) typeIndexes_.resize(slot + 1);
    if (!typeIndexes_[slot]) typeIndexes_[slot] = std::make_unique<TypeIndex>();
    TypeIndex& index = *typeIndexes_[slot];
    for (; index.scanned < components_.size(); ++index.scanned) {
      Component* c = components_[index.scanned];
      if (auto* t = dynamic_cast<T*>(c)) index.matches.push_back({c, static_cast<void*>(t)});
    }
    return index.matches;
  }

  void registerComponent(Component* c);
  void wake(Component* c);
  void enable(Component* c);
  void disable(Component* c);
  void queueWake(Component* c) { pendingWake_.push_back(c); }
  bool building() const { return buildDepth_ > 0; }
  void closeBuild();
  void destroyNow(GameObject& object);
  void destroyComponentNow(Component& c);
  void endOfFrame();
  void processDestroyQueues();
  void performSceneLoad(const SceneInfo& info);
  void compact();
  void runPhase(std::vector<Component*>& list, bool Component::*has, const char* call, void (Component::*fn)());

  Time time_;
  double fixedAccumulator_ = 0.0;
  Random random_;
  Resources resources_;
  Tweens tweens_;
  std::unique_ptr<Scheduler> scheduler_;
  SceneRegistry scenes_;
  SceneInfo activeScene_;
  struct PendingLoad {
    SceneInfo info;
    std::int64_t notBeforeFrame;
    std::shared_ptr<AsyncLoad> async;
  };
  std::optional<PendingLoad> pendingLoad_;
  std::vector<std::function<void(const SceneInfo&)>> sceneLoadListeners_;

  std::vector<std::shared_ptr<GameObject>> objects_;  // creation order
  std::vector<Component*> components_;                // creation order
  // By type slot; each index stays where it is while the list grows, so a caller may hold it.
  mutable std::vector<std::unique_ptr<TypeIndex>> typeIndexes_;
  // The per-frame passes: creation order, without the components that lack that call.
  std::vector<Component*> fixedList_, updateList_, lateList_;
  std::vector<Component*> pendingStart_;
  std::vector<Component*> pendingWake_;
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  // Removed things stay allocated until the end of the frame, so a component that removes its
  // own object immediately can still return from its call.
  std::vector<std::shared_ptr<void>> graveyard_;
  bool needsCompaction_ = false;
  int buildDepth_ = 0;
  bool quitRequested_ = false;
  bool drawn_ = false;
  std::vector<System*> systems_;
  std::vector<void*> services_;  // by type slot
};

}  // namespace velmora::engine::core
