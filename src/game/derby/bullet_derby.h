#pragma once
// Rocket ammunition lying in the arena (tag "BulletRocket"): taken, it disappears and comes back
// 15 s later at one of its places, drawn anew.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/render/components.h"

namespace velmora::game::derby {

class BulletDerby : public engine::core::Component {
  VELMORA_COMPONENT(BulletDerby)

 public:
  engine::core::Ref<engine::core::GameObject> parentCoin;  // its children: the places it may lie
  std::vector<engine::core::Ref<engine::core::GameObject>> listPos;
  std::vector<engine::core::Ref<engine::core::GameObject>> listChild;  // the visible parts
  engine::core::Ref<engine::physics::BoxCollider> box;
  engine::core::Ref<engine::render::MeshRenderer> mesh;

  VELMORA_FIELDS(parentCoin, listPos)

  static constexpr float kBackAfterSeconds = 15.0f;

  void Hint();  // taken
  bool lying() const { return !taken_; }

 protected:
  void start() override;

 private:
  engine::core::Sequence comeBack();
  void moveToDrawnPlace();
  void show(bool shown);
  bool taken_ = false;
};

}  // namespace velmora::game::derby
