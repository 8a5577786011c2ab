#pragma once
// The player's car in the derby: its health, the hits of opponents and hazards (a cracked screen
// each), the HUD's health bar, smoke and fire, the wreck when a hit finds it without health, and
// the pick-ups and fall-out zones it drives into, handed to the run.
#include <array>

#include "engine/core/component.h"
#include "engine/core/interface_ref.h"
#include "engine/physics/rigid_body.h"
#include "engine/vehicle/car_controller.h"
#include "game/derby/derby_car_parts.h"
#include "game/derby/derby_run.h"

namespace velmora::game::derby {

class PlayerDerbyScript : public engine::core::Component {
  VELMORA_COMPONENT(PlayerDerbyScript)

 public:
  engine::core::Ref<engine::vehicle::CarController> carController;
  engine::core::InterfaceRef<DerbyRun> managerScript;  // handed over by the run that spawns the car
  engine::core::Ref<engine::physics::RigidBody> RB;
  int Health = kFullHealth;      // the template's starting health
  int fullHealth = kFullHealth;  // the template's: a full bar, a pick-up's cap
  std::array<ObjectRef, engine::vehicle::kWheelCount> wheelModels;
  bool vehicleDestroyed = false;
  ObjectRef SmokeBlast, Smoke, fireSmoke;
  ObjectRef posRocketLeft, posRocketRight;  // launch points; the rockets take their own offsets

  VELMORA_FIELDS(Health, vehicleDestroyed)

  static constexpr float kHitSpeed = 2.0f;  // relative m/s a hit must beat
  static constexpr int kHitDamage = 10;
  static constexpr float kRemoveAfterSeconds = 10.0f;
  static constexpr double kSameCrashSeconds = 0.5;  // touches of one car or block this close are one hit

  void RemoveCar();  // removes the wreck

  void onTriggerEnter(engine::core::GameObject& other) override;
  void onCollisionEnter(const engine::core::Collision& c) override;

 protected:
  void start() override;
  CarEffects effects() const { return {SmokeBlast, Smoke, fireSmoke}; }
  void hit(const engine::core::Collision& c);
  void destroyCar(const engine::core::Collision& c);
  void showBar(bool colourAlways);  // fill; the band colour always or only from 60 % down (when colourBar)

  bool colourBar = true;  // the online derby's bar shows the fill only

 private:
  engine::core::Ref<engine::core::GameObject> lastHitBy_;  // what hit the car last, and when (game time)
  double lastHitAt_ = -1e9;
};

}  // namespace velmora::game::derby
