#pragma once
// A trigger volume that rides with the first opponent of the race: while the player's car is
// inside it (the cars pass through each other), that opponent is drawn see-through, so it never
// hides the road; when the player leaves, its own look comes back.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/render/material.h"

namespace velmora::game::race {

class OpponentFollow : public engine::core::Component {
  VELMORA_COMPONENT(OpponentFollow)

 public:
  engine::core::Ref<engine::core::GameObject> target;  // the followed opponent; empty until found
  // The followed car's own materials: its AiData's, so the look changes on that car itself.
  std::vector<engine::render::SharedMaterial> opponentMaterial;

  VELMORA_FIELDS(target)

  // The first opponent car the scene holds (its AI driver and AiData) becomes the target.
  void FindTarget();

  void onTriggerEnter(engine::core::GameObject& other) override;
  void onTriggerExit(engine::core::GameObject& other) override;

  static constexpr float kFindTargetSeconds = 3.0f;  // the opponents are on the grid by then
  static constexpr float kSeeThroughAlpha = 0.3f;

 protected:
  void start() override;
  void update() override;

 private:
  void setSeeThrough(bool seeThrough);
};

}  // namespace velmora::game::race
