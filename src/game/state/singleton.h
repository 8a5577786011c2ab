#pragma once
// The four generic singleton bases. Components reach the world that holds the loaded scenes
// through World::current(), the one place where a static `instance` look-up needs a global.
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/run_statics.h"
#include "engine/core/world.h"

namespace velmora::game::state {

namespace core = velmora::engine::core;

namespace detail {
// The persistent kinds' registration: a different object that already holds the instance wins,
// and this copy's object is removed at once, before it can do anything else.
template <typename T>
void initPersistent(core::Ref<T>& instance, T* self) {
  if (T* existing = instance.get(); existing && &existing->gameObject() != &self->gameObject()) {
    self->world().destroyImmediate(self->gameObject());
    return;
  }
  instance = self;
  self->world().dontDestroyOnLoad(self->gameObject());
}

template <typename T>
T* findInLoadedScenes() {
  core::World* w = core::World::current();
  return w ? w->findFirst<T>() : nullptr;
}
}  // namespace detail

// A plain object made on first use with its parameterless constructor, kept for the app run.
template <typename T>
class Singleton {
 public:
  static T& Instance() {
    (void)_instanceRunStaticRegistered_;  // a template's static is made only where it is used
    if (!_instance) _instance = std::make_unique<T>();
    return *_instance;
  }

 protected:
  static inline std::unique_ptr<T> _instance;
  VELMORA_RUN_STATIC(_instance, nullptr);
};

// A scene component found in the loaded scenes on first use; ends with its scene.
template <typename T>
class SingletonMono : public core::Component {
 public:
  static T* Instance() {
    (void)_instanceRunStaticRegistered_;
    if (!_instance) _instance = detail::findInLoadedScenes<T>();
    return _instance.get();
  }

 protected:
  static inline core::Ref<T> _instance;
  VELMORA_RUN_STATIC(_instance, nullptr);
};

// What the two persistent kinds share: the instance set at creation, kept across scene loads;
// a later copy removes itself.
template <typename T>
class PersistentSingleton : public core::Component {
 public:
  static inline core::Ref<T> instance;
  VELMORA_RUN_STATIC(instance, nullptr);

 protected:
  // The creation step; a derived component may override it and must call InitSingleTon.
  virtual void OnCreate() { InitSingleTon(); }
  void awake() override { OnCreate(); }

  void InitSingleTon() {
    (void)instanceRunStaticRegistered_;
    detail::initPersistent(instance, static_cast<T*>(this));
  }
};

// A component registered at creation that survives scene loads.
template <typename T>
class SingletonDontDestroyMono : public PersistentSingleton<T> {
 public:
  static T* Instance() {
    auto& instance = PersistentSingleton<T>::instance;
    if (!instance) instance = detail::findInLoadedScenes<T>();
    return instance.get();
  }
};

// As SingletonDontDestroyMono, but Instance makes the object when there is none yet.
template <typename T>
class SingletonDontDestroyMonoAuto : public PersistentSingleton<T> {
 public:
  static T* Instance() {
    auto& instance = PersistentSingleton<T>::instance;
    if (!instance) {
      if (core::World* w = core::World::current()) {
        core::GameObject& o = w->createObject(std::string(T::kTypeName));
        o.transform().setPosition({0, 0, 0});
        o.addComponent<T>();  // its creation step registers it
      }
    }
    return instance.get();
  }
};

}  // namespace velmora::game::state
