#pragma once
// The ghost's three parts in a level run. GhostRecorder keeps what the player's car was asked at
// every physics step and where it was; GhostReplay drives the car from a ghost instead (how a
// record is proven); GhostCar draws a ghost as a see-through car on the run's clock, with no
// physics of its own, so showing it changes nothing in the simulation.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/level/records/ghost_file.h"

namespace velmora::engine::vehicle {
class CarController;
}

namespace velmora::game::level {

namespace core = engine::core;

// On the player's car, added right after the car is placed.
class GhostRecorder : public core::Component {
  VELMORA_COMPONENT(GhostRecorder)
 public:
  // The run so far as a ghost (mode, level, car and seed as given; the steps up to now).
  Ghost take(state::Mode mode, int level, int car, std::uint32_t seed, int driveStartStep, int finishStep) const;
  int stepsRecorded() const { return static_cast<int>(steps_.size()); }
  // Something besides the pedals and the wheel happened now, between two steps.
  void noteEvent(GhostEventKind kind);

 protected:
  void fixedUpdate() override;

 private:
  std::vector<GhostStep> steps_;
  std::vector<GhostPose> poses_;
  std::vector<GhostEvent> events_;
};

// On the player's car instead of a driver: step k of the run gets the ghost's input k.
class GhostReplay : public core::Component {
  VELMORA_COMPONENT(GhostReplay)
 public:
  // Sets the ghost and the input of the first step; `onEvent` does what an event did.
  void play(std::shared_ptr<const Ghost> ghost, std::function<void(GhostEventKind)> onEvent);
  // A ghost the next level run replays: set by --verify-ghost, taken by the run that places its car.
  static inline std::shared_ptr<const Ghost> pending;

 protected:
  void fixedUpdate() override;
  // Between steps, where the player's buttons come: the events of this point of the run.
  void update() override;

 private:
  void feed(int step);
  std::shared_ptr<const Ghost> ghost_;
  std::function<void(GhostEventKind)> onEvent_;
  int step_ = 0;
  std::size_t nextEvent_ = 0;
};

// A see-through car that follows a ghost's poses, its driving start lined up with the player's.
class GhostCar : public core::Component {
  VELMORA_COMPONENT(GhostCar)
 public:
  // `playerDriveStartFixedStep`: the world's fixed step count when the player's driving began.
  void follow(std::shared_ptr<const Ghost> ghost, std::int64_t playerDriveStartFixedStep);

 protected:
  void lateUpdate() override;

 private:
  std::shared_ptr<const Ghost> ghost_;
  std::int64_t playerStart_ = 0;
};

// Builds the see-through car from the shapes of `car` (the player's, of the ghost's model).
core::GameObject& makeGhostCar(core::World& world, const core::GameObject& car);

}  // namespace velmora::game::level
