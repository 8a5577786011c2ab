#pragma once
// The floating label over a car (the derby opponents' health bar and, online, their name): it
// stands at the car's position minus `distance`, turns to face `lookat` (the chase camera), and
// goes away on the first frame its car is gone. On a screen canvas its rectangle is put where
// that point shows through the camera, and hidden while the point is behind it.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace velmora::game::level {

class FollowTarget : public engine::core::Component {
  VELMORA_COMPONENT(FollowTarget)

 public:
  engine::core::Ref<engine::core::GameObject> target;  // the car followed
  engine::core::Ref<engine::core::GameObject> lookat;  // faced; the derby modes set the chase camera
  glm::vec3 distance{0.0f, -2.2f, 0.0f};               // subtracted from the target's position, metres
  engine::core::Ref<engine::ui::Image> HealthImage;    // health bar fill, read by the derby modes
  engine::core::Ref<engine::ui::Text> nameCar;         // name label, written by the derby modes

  VELMORA_FIELDS(target, lookat, HealthImage, nameCar)

  void DestroyTarget();  // removes the label's own object

 protected:
  void update() override;

 private:
  void placeOnScreen();
};

}  // namespace velmora::game::level
