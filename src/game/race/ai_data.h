#pragma once
// On every opponent's car: its paint and parts (what the see-through volume fades), and its way
// back onto its path when it falls into a zone tagged "aicollider".
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/material.h"
#include "engine/vehicle/ai_car_controller.h"

namespace velmora::game::race {

class AiData : public engine::core::Component {
  VELMORA_COMPONENT(AiData)

 public:
  std::vector<engine::render::SharedMaterial> carMaterials;  // this car's own materials (scene data)
  engine::core::Ref<engine::vehicle::AiCarController> AIControllerScript;
  engine::core::Ref<engine::physics::RigidBody> RB;

  VELMORA_FIELDS(AIControllerScript, RB)

  // Stands the car still on the waypoint its driver is heading for, in that waypoint's pose; the
  // driver keeps its index and drives on toward the same waypoint.
  void Respawn();

  void onTriggerEnter(engine::core::GameObject& other) override;

 protected:
  void start() override;
};

}  // namespace velmora::game::race
