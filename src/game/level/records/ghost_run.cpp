#include "game/level/records/ghost_run.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/components.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/vehicle/car_controller.h"

namespace velmora::game::level {

namespace vehicle = engine::vehicle;
namespace render = engine::render;

// ------------------------------------------------------------------ recorder

void GhostRecorder::fixedUpdate() {
  const int step = static_cast<int>(steps_.size());
  if (step >= kGhostMaxSteps) return;
  // The car's own step ran before this one (it was made first): its input is this step's.
  GhostStep s;
  if (auto* car = gameObject().getComponent<vehicle::CarController>()) {
    const vehicle::CarInput& in = car->currentInput();
    s = {in.throttle, in.brake, in.steer, in.handbrake, car->inputWasPlayers(), car->inputWasKeys()};
  }
  steps_.push_back(s);
  if (step % kGhostPoseEverySteps == 0) poses_.push_back({transform().position(), transform().rotation()});
}

Ghost GhostRecorder::take(state::Mode mode, int level, int car, std::uint32_t seed, int driveStartStep,
                          int finishStep) const {
  Ghost g;
  g.mode = mode;
  g.level = level;
  g.car = car;
  g.seed = seed;
  g.driveStartStep = driveStartStep;
  g.finishStep = std::min(finishStep, static_cast<int>(steps_.size()));
  g.steps.assign(steps_.begin(), steps_.begin() + g.finishStep);
  for (const GhostEvent& e : events_)
    if (e.step <= g.finishStep) g.events.push_back(e);
  const auto poses = static_cast<std::size_t>(g.finishStep / kGhostPoseEverySteps + 1);
  g.poses.assign(poses_.begin(), poses_.begin() + static_cast<std::ptrdiff_t>(std::min(poses, poses_.size())));
  while (g.poses.size() < poses) g.poses.push_back(g.poses.empty() ? GhostPose{} : g.poses.back());
  return g;
}

void GhostRecorder::noteEvent(GhostEventKind kind) { events_.push_back({static_cast<int>(steps_.size()), kind}); }

// ------------------------------------------------------------------ replay

void GhostReplay::play(std::shared_ptr<const Ghost> ghost, std::function<void(GhostEventKind)> onEvent) {
  ghost_ = std::move(ghost);
  onEvent_ = std::move(onEvent);
  step_ = 0;
  nextEvent_ = 0;
  feed(0);
}

// The run's frame of one step each: after step k - 1 and before step k come the events of step k.
void GhostReplay::update() {
  if (!ghost_) return;
  while (nextEvent_ < ghost_->events.size() && ghost_->events[nextEvent_].step <= step_) {
    const GhostEventKind kind = ghost_->events[nextEvent_++].kind;
    if (onEvent_) onEvent_(kind);
  }
}

void GhostReplay::feed(int step) {
  auto* car = gameObject().getComponent<vehicle::CarController>();
  if (!car || !ghost_) return;
  if (step >= static_cast<int>(ghost_->steps.size())) {
    car->clearDriverInput();
    return;
  }
  const GhostStep& s = ghost_->steps[static_cast<std::size_t>(step)];
  car->setDriverInput({s.throttle, s.brake, s.steer, s.handbrake}, s.asPlayer, s.fromKeys);
}

// Made after the car, so this runs after the car's step k: the input set here is step k + 1's.
void GhostReplay::fixedUpdate() { feed(++step_); }

// ------------------------------------------------------------------ the see-through car

void GhostCar::follow(std::shared_ptr<const Ghost> ghost, std::int64_t playerDriveStartFixedStep) {
  ghost_ = std::move(ghost);
  playerStart_ = playerDriveStartFixedStep;
}

void GhostCar::lateUpdate() {
  const Ghost* g = ghost_.get();
  if (!g || g->poses.empty()) return;
  const double step = g->driveStartStep + static_cast<double>(world().time().fixedStepCount - playerStart_);
  // Past its finish the ghost has arrived: it goes, leaving the road to the player.
  const bool shown = step <= g->finishStep;
  for (core::Transform* child : transform().children()) child->gameObject().setActive(shown);
  if (!shown) return;
  const double at = std::clamp(step / kGhostPoseEverySteps, 0.0, static_cast<double>(g->poses.size() - 1));
  const auto i = static_cast<std::size_t>(at);
  const std::size_t j = std::min(i + 1, g->poses.size() - 1);
  const auto f = static_cast<float>(at - static_cast<double>(i));
  transform().setPosition(glm::mix(g->poses[i].position, g->poses[j].position, f));
  transform().setRotation(glm::slerp(g->poses[i].rotation, g->poses[j].rotation, f));
}

core::GameObject& makeGhostCar(core::World& world, const core::GameObject& car) {
  core::GameObject& root = world.createObject("GhostCar");
  // Pale blue at a third of its strength: clearly not a car that can be hit.
  const render::SharedMaterial look = render::makeMaterial("Ghost", {0.55f, 0.8f, 1.0f, 0.35f});
  look->transparent = true;
  // The car's own shapes, where they sit on it now (its wheels at rest), in the ghost's colour;
  // no collider, no body: the simulation never meets the ghost.
  const glm::quat carTurn = car.transform().rotation();
  const glm::vec3 carAt = car.transform().position();
  int parts = 0;
  for (const render::MeshRenderer* r : car.getComponentsInChildren<render::MeshRenderer>()) {
    if (!r->mesh || !r->enabled()) continue;
    const core::Transform& t = r->transform();
    core::GameObject& o = world.createObject("GhostPart", &root);
    o.transform().setLocalPosition(glm::inverse(carTurn) * (t.position() - carAt));
    o.transform().setLocalRotation(glm::inverse(carTurn) * t.rotation());
    o.transform().setLocalScale(t.lossyScale());
    auto& copy = o.addComponent<render::MeshRenderer>(r->mesh, look);
    copy.farShapes = r->farShapes;
    ++parts;
  }
  if (parts == 0) {
    core::GameObject& o = world.createObject("GhostPart", &root);
    o.transform().setLocalScale({1.8f, 0.6f, 4.2f});
    o.addComponent<render::MeshRenderer>(render::boxMesh(), look);
  }
  root.addComponent<GhostCar>();
  return root;
}

}  // namespace velmora::game::level
