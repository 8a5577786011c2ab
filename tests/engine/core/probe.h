/*
 * Lets tests observe and script component lifecycles. One component appends lifecycle callbacks to
 * a shared log as id.callback, so call order across objects can be compared as a single list,
 * while the other runs lambdas supplied by the test. A helper drives the world frame by frame,
 * which is what makes the callbacks happen.
 */
#pragma once
// A component that records the calls it receives, shared by the engine-contract tests.
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace velmora::engine::core::testing {

struct CallLog {
  std::vector<std::string> calls;
  void add(const std::string& who, const char* what) { calls.push_back(who + "." + what); }
  void clear() { calls.clear(); }
};

class Probe : public Component {
  VELMORA_COMPONENT(Probe)
 public:
  // Per-frame callbacks reach the log only with logFrames; the two counters go up either way.
  Probe(CallLog& log, std::string id, bool logFrames = false) : log_(log), id_(std::move(id)), logFrames_(logFrames) {}
  int updates = 0;
  int fixedUpdates = 0;

 protected:
  void awake() override { log_.add(id_, "awake"); }
  void onEnable() override { log_.add(id_, "onEnable"); }
  void start() override { log_.add(id_, "start"); }
  void fixedUpdate() override {
    ++fixedUpdates;
    if (logFrames_) log_.add(id_, "fixedUpdate");
  }
  void update() override {
    ++updates;
    if (logFrames_) log_.add(id_, "update");
  }
  void lateUpdate() override {
    if (logFrames_) log_.add(id_, "lateUpdate");
  }
  void onDisable() override { log_.add(id_, "onDisable"); }
  void onDestroy() override { log_.add(id_, "onDestroy"); }

 private:
  // The log is not owned. Declare it before the World, so that callbacks during teardown still
  // have somewhere to write.
  CallLog& log_;
  std::string id_;
  bool logFrames_;
};

// A component whose behaviour a test supplies as lambdas.
class Scripted : public Component {
  VELMORA_COMPONENT(Scripted)
 public:
  // An unset function is skipped, so a test fills in just the callbacks it needs.
  std::function<void(Scripted&)> onAwake, onStart, onUpdate;

 protected:
  void awake() override {
    if (onAwake) onAwake(*this);
  }
  void start() override {
    if (onStart) onStart(*this);
  }
  void update() override {
    if (onUpdate) onUpdate(*this);
  }
};

// The span becomes a whole number of frames first: 0.5 s gives 25 frames of 0.02 s.
inline void runSeconds(World& w, double seconds) {
  const int frames = Time::headlessFrames(seconds);
  for (int i = 0; i < frames; ++i) w.runFrame();
}

}  // namespace velmora::engine::core::testing
