#pragma once
// An opponent of the derby: the computer drives it (chasing the player or roaming its path),
// this component counts its health, takes damage from rams, pushes and rockets, shows smoke and
// fire as it weakens, wrecks the car and reports the loss to the run.
#include <array>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/interface_ref.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/image.h"
#include "engine/vehicle/ai_car_controller.h"
#include "engine/vehicle/car_controller.h"
#include "game/derby/derby_car_parts.h"
#include "game/derby/derby_run.h"

namespace velmora::game::derby {

class aiDerbyScript : public engine::core::Component, public RocketTarget {
  VELMORA_COMPONENT(aiDerbyScript)

 public:
  int IDAICar = 0;                                   // slot number (the online derby's)
  engine::core::Ref<engine::ui::Image> healthImage;  // the bar on the car's floating panel
  int Health = kFullHealth;
  int fullHealth = kFullHealth;  // what its bar shows full
  int DecreasingValue = 10;      // damage per hit
  float fillamount = 1.0f;       // the bar's last fill
  engine::core::Ref<engine::vehicle::AiCarController> AIControllerScript;
  engine::core::Ref<engine::vehicle::CarController> carController;
  engine::core::Ref<engine::physics::RigidBody> RB;
  std::array<ObjectRef, engine::vehicle::kWheelCount> wheelModels;
  bool vehicleDestroyed = false;
  ObjectRef SmokeBlast, Smoke, fireSmoke;
  engine::core::InterfaceRef<DerbyRun> gamescript;  // handed over by the run that places the car
  float time_ = 3.0f;                               // seconds to the next push tick
  bool canChasePlayer = true;
  ObjectRef sparkParticle;
  bool PlayerHitting = false;  // the player pushes it now or did < 3 s ago

  VELMORA_FIELDS(IDAICar, Health, DecreasingValue, fillamount, vehicleDestroyed, time_, canChasePlayer, PlayerHitting)

  // Relative speeds (m/s) a contact must beat: a ram, and any push at all.
  static constexpr float kRamSpeed = 6.0f;
  static constexpr float kPushSpeed = 0.01f;
  static constexpr float kPushTickSeconds = 3.0f;
  static constexpr float kAfterPushSeconds = 5.0f;
  static constexpr float kSlowAfterZoneKmh = 20.0f;
  static constexpr float kRemoveAfterSeconds = 5.0f;

  void HitDameRocket() override;
  void CheckExplodeCarAI();  // wrecks the car at 0 health or less
  void Respawn();            // back on its path at the waypoint it was heading for
  void Cancelscore();        // PlayerHitting false
  void RemoveCar();          // removes the car's object

  void onCollisionEnter(const engine::core::Collision& c) override;
  void onCollisionStay(const engine::core::Collision& c) override;
  void onCollisionExit(const engine::core::Collision& c) override;
  void onTriggerEnter(engine::core::GameObject& other) override;
  void onTriggerExit(engine::core::GameObject& other) override;

  // The four ways a car is wrecked: rammed at 0 (A), pushed at 0 (B), pushed out (C), rocket (D).
  enum class Form { A, B, C, D };
  // How the car was wrecked, once it is (the derby's autopilot table counts them).
  const std::optional<Form>& wreckedBy() const { return wreckedBy_; }

 protected:
  void start() override;
  CarEffects effects() const { return {SmokeBlast, Smoke, fireSmoke}; }
  void takeHit(const engine::core::Collision& c);  // DecreasingValue off, the push, the bar
  void showFill();
  void healthStage();
  void backToPath();
  void destroyCar(Form form, const engine::core::Collision* c);
  std::optional<Form> wreckedBy_;
};

}  // namespace velmora::game::derby
