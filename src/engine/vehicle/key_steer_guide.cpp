#include "engine/vehicle/key_steer_guide.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/road_line.h"

namespace velmora::engine::vehicle {

namespace {

// The road's middle is read this far ahead, further the faster the car goes.
constexpr float kMinAheadMetres = 12.0f;
constexpr float kMaxAheadMetres = 35.0f;
constexpr float kAheadSeconds = 0.9f;
// The held key may take the car this far inside the middle: on a 10 m road a car's width
// from the inside edge, so it holds the inside line and never drops off it.
constexpr float kInsideMetres = 1.5f;
// A road turning less than this (a radius over 150 m) is a straight: a key pressed there is free.
constexpr float kMinBendCurvaturePerMetre = 1.0f / 150.0f;
// Already on the inside line and pointing further in, a held key still turns the car with this
// share of the road's bend, so the key never feels dead.
constexpr float kMinShareOfBend = 0.2f;
// Further than this from the middle, or facing more than 60 degrees off the road, the car is off
// the road or turning round: the keys are the player's alone.
constexpr float kMaxOffRoadMetres = 12.0f;
constexpr float kMinCosOnRoad = 0.5f;
// At walking pace the keys manoeuvre.
constexpr float kMinSpeedMetresPerSecond = 3.0f;
// A key held on from a bend stays guided this long onto the straight after it: a player's late
// release at the exit, not a new press.
const int kHeldFromBendSteps = static_cast<int>(std::lround(1.5f / core::Time::kFixedDeltaSeconds));
// The road's direction at a point is read over this length of it.
constexpr float kDirectionMetres = 2.0f;

glm::vec2 flat(glm::vec3 v) { return {v.x, v.z}; }

// Unit direction in the ground plane, or zero when there is none.
glm::vec2 unitFlat(glm::vec3 v) {
  const glm::vec2 f = flat(v);
  const float l = glm::length(f);
  return l > 1e-4f ? f / l : glm::vec2(0.0f);
}

// The right of a direction in the ground plane: +X is the right of a car facing +Z.
glm::vec2 rightOf(glm::vec2 d) { return {d.y, -d.x}; }

}  // namespace

KeySteerBend keySteerBend(const RoadLine& line, glm::vec3 position, glm::vec3 nose, float speed, int heldFromBend) {
  if (line.size() < 2 || speed < kMinSpeedMetresPerSecond) return {};
  const glm::vec2 heading = unitFlat(nose);
  // Every point below is read from the same nearest point of the road.
  const RoadLine::Spot spot = line.nearest(position);
  const glm::vec3 here = line.pointAhead(spot, 0.0f);
  const glm::vec2 roadHere = unitFlat(line.pointAhead(spot, kDirectionMetres) - here);
  if (glm::length(flat(position - here)) > kMaxOffRoadMetres || glm::dot(heading, roadHere) < kMinCosOnRoad) return {};
  const float ahead = std::clamp(speed * kAheadSeconds, kMinAheadMetres, kMaxAheadMetres);
  const glm::vec3 there = line.pointAhead(spot, ahead);
  const glm::vec2 roadThere = unitFlat(line.pointAhead(spot, ahead + kDirectionMetres) - there);
  if (glm::length(roadThere) < 0.5f) return {};  // the line ends: the finish is straight ahead
  const float turn = std::atan2(glm::dot(roadThere, rightOf(roadHere)), glm::dot(roadThere, roadHere));
  const float bend = turn / ahead;
  const bool bends = std::abs(bend) >= kMinBendCurvaturePerMetre;
  if (!bends && heldFromBend == 0) return {};
  const float side = bends ? (bend > 0.0f ? 1.0f : -1.0f) : (heldFromBend > 0 ? 1.0f : -1.0f);
  // The circle from the car, tangent to its heading, through the aim turns with 2 x / d^2,
  // x the aim's offset to the car's right and d its distance.
  const glm::vec2 toAim = flat(there - position) + rightOf(roadThere) * side * kInsideMetres;
  const float d2 = std::max(glm::dot(toAim, toAim), 1.0f);
  const float reach = side * 2.0f * glm::dot(toAim, rightOf(heading)) / d2;
  return {static_cast<int>(side), std::max(reach, bends ? kMinShareOfBend * std::abs(bend) : 0.0f), bends};
}

void KeySteerGuide::setPath(core::GameObject* pointsParent) {
  line_ = pointsParent ? RoadLine(linePoints(*pointsParent)) : RoadLine();
}

void KeySteerGuide::fixedUpdate() {
  auto* car = gameObject().getComponent<CarController>();
  if (!car) return;
  // The keys the car itself drove with this step, wherever they came from (the player, a bot, a
  // replayed run): a replay is guided exactly as the run it replays was.
  const float steer = car->inputWasKeys() ? car->currentInput().steer : 0.0f;
  const int key = steer > 0.0f ? 1 : (steer < 0.0f ? -1 : 0);
  if (key != heldFromBend_ || --heldSteps_ <= 0) heldFromBend_ = 0;  // let go, the other key, or long past the bend
  const KeySteerBend bend = keySteerBend(line_, transform().position(), transform().forward(),
                                         car->forwardSpeedMetresPerSecond(), heldFromBend_);
  if (bend.side != 0 && key == bend.side && bend.bends) {
    heldFromBend_ = bend.side;
    heldSteps_ = kHeldFromBendSteps;
  }
  car->setKeySteerBend(bend);
}

void guideKeySteering(core::GameObject& car, core::GameObject* roadMiddle) {
  auto* guide = car.getComponent<KeySteerGuide>();
  if (!guide) guide = &car.addComponent<KeySteerGuide>();
  guide->setPath(roadMiddle);
}

}  // namespace velmora::engine::vehicle
