#pragma once
// What the derby's cars have in common: the smoke and fire stages of a weakening car, the health
// bar's colour bands, and the wreck a destroyed car leaves (wheels without grip, dropping as
// debris). Private to the derby's car components.
#include <array>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/vehicle/car_controller.h"

namespace velmora::game::derby {

using ObjectRef = engine::core::Ref<engine::core::GameObject>;

// A car's full health unless its template gives its own (the player's derby cars do).
inline constexpr int kFullHealth = 100;
inline constexpr glm::vec4 kHealthRed{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr glm::vec4 kHealthYellow{1.0f, 0.92f, 0.016f, 1.0f};
inline constexpr glm::vec4 kHealthGreen{0.0f, 1.0f, 0.0f, 1.0f};

// Every reading of health is against the car's full health, so a sturdy car's bar, colour and
// smoke tell the same story as a light one's: the bar's fill, and whether health is at or below
// `percent` per cent of full.
float healthFill(int health, int fullHealth);
bool healthAtOrBelow(int health, int fullHealth, int percent);

// 40 % or less red, to 60 % yellow, above 60 % green.
glm::vec4 healthBandColour(int health, int fullHealth);

// The effects a derby car carries, hidden in the template.
struct CarEffects {
  ObjectRef SmokeBlast, Smoke, fireSmoke;
};

// Light smoke from 40 % down, fire instead from 20 % down; `clearAbove40` also hides both above
// 40 % (a health pick-up), where the hits only ever add effects.
void showHealthStage(const CarEffects& fx, int health, int fullHealth, bool clearAbove40);

// A health pick-up: 40 more, up to the car's full health, never lowering it.
inline constexpr int kPickUpHealth = 40;
int healthAfterPickUp(int health, int fullHealth);

// How the wheels of a wreck go.
enum class WheelDebris { Stay, Drop, DropDetached };

// The wreck: wheel colliders off (the wheels no longer hold it up), controller off, the smoke
// gives way to the blast, and the wheel models become loose bodies (attached or not) or stay.
void wreckCar(engine::core::GameObject& car, engine::vehicle::CarController* controller,
              const std::array<ObjectRef, engine::vehicle::kWheelCount>& wheelModels, const CarEffects& fx,
              WheelDebris debris);

// The wheel models of a car, front left, front right, rear left, rear right.
std::array<ObjectRef, engine::vehicle::kWheelCount> wheelModelsOf(const engine::vehicle::CarController* controller);

// A burst of the object's particles each time it is shown: explosions, the blast of a wreck.
class BurstOnShow : public engine::core::Component {
  VELMORA_COMPONENT(BurstOnShow)
 public:
  explicit BurstOnShow(int particles = 60) : count(particles) {}
  int count;

 protected:
  void onEnable() override;
};

// Puts a derby car that has lain on its roof or side for kTippedSeconds back on its wheels where
// it lies: a small lift, upright on its heading, no speed. A car on its roof has no way back by
// itself, and one left there would stall the fight until the time runs out. Wrecks and held
// (kinematic) cars stay as they are.
class RightingTippedCar : public engine::core::Component {
  VELMORA_COMPONENT(RightingTippedCar)
 public:
  static constexpr float kTippedSeconds = 3.0f;
  // Tipped: the car's up axis more than 60 degrees from the world's (cos 60 = 0.5).
  static constexpr float kTippedUpDot = 0.5f;
  static constexpr float kLiftMetres = 0.6f;

  float tippedSeconds = 0.0f;  // how long it has lain tipped, on game time
  int timesRighted = 0;

  VELMORA_FIELDS(tippedSeconds, timesRighted)

 protected:
  void fixedUpdate() override;
};

// A burst of sparks at a point: the crunch of a hard ram.
void sparksAt(engine::core::GameObject& car, glm::vec3 worldPoint);

}  // namespace velmora::game::derby
