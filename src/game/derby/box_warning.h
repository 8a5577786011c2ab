#pragma once
// The online arena's closing box: started by the run, it shrinks to nothing across the arena
// over TimeWarning seconds and then hides; its striped texture scrolls once a second.
#include "engine/core/component.h"
#include "engine/render/material.h"

namespace velmora::game::derby {

class BoxWarning : public engine::core::Component {
  VELMORA_COMPONENT(BoxWarning)

 public:
  engine::render::SharedMaterial m_material;
  engine::core::Transform* m_transform = nullptr;
  glm::vec3 scaleStart{1.0f};
  float currentOffset = 0.0f;  // 0 to below 1

  static constexpr float kTextureOffsetX = 1.6f;

  void CallStart();

 protected:
  void awake() override;
  void update() override;
};

}  // namespace velmora::game::derby
