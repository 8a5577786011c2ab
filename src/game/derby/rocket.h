#pragma once
// The rocket the player fires at an opponent: it rises beside the car, climbs above its roof,
// then homes on its target and explodes on the first opponent it meets, damaging it once. A
// rocket whose target is gone flies straight on; one that meets nothing is removed after a
// bounded flight or once out of the arena, so none flies for ever.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"

namespace velmora::game::derby {

class Rocket : public engine::core::Component {
  VELMORA_COMPONENT(Rocket)

 public:
  engine::core::Ref<engine::core::GameObject> explode;  // explosion, hidden until impact
  engine::core::Ref<engine::core::GameObject> rocket;   // the visible body, hidden at impact
  engine::core::Ref<engine::core::GameObject> target;   // the opponent it homes on
  float speed = 30.0f;                                  // metres per second
  bool checkMove = false;                               // the homing flight has begun
  glm::vec3 posRocketLeft{-1.1f, -0.35f, 0.3f};
  glm::vec3 posRocketRight{1.1f, -0.35f, 0.3f};
  engine::core::Ref<engine::physics::BoxCollider> box;
  // The car it is fired from: the climb ends above its roof (the derby car has no upper launch point).
  engine::core::Ref<engine::core::GameObject> launcher;
  engine::core::Ref<engine::core::GameObject> climbPoint;  // the car's upper launch point; unset: above the car

  VELMORA_FIELDS(target, speed, checkMove)

  static constexpr float kRiseSeconds = 0.2f;
  static constexpr float kClimbSeconds = 0.5f;
  static constexpr float kClimbAboveCarMetres = 2.5f;
  static constexpr float kExplodeSeconds = 1.0f;
  // A miss: longer than any flight across an arena, and the arena's reach.
  static constexpr float kMaxFlightSeconds = 8.0f;
  static constexpr float kMaxRangeMetres = 400.0f;
  static constexpr float kFloorMetres = -40.0f;

  void SetUp(engine::core::GameObject* targetCar, bool moveLeft);
  bool exploded() const { return exploded_; }

  void onTriggerEnter(engine::core::GameObject& other) override;

 protected:
  void start() override;
  void update() override;

 private:
  void climb();
  void Explosion();
  void damage(engine::core::GameObject* car);
  bool exploded_ = false;
  bool damaged_ = false;
  float flightSeconds_ = 0.0f;
  glm::vec3 launchPoint_{0.0f};
};

}  // namespace velmora::game::derby
