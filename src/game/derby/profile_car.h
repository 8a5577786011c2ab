#pragma once
// A row of the online derby's leaderboard: a flag, a name, and the mark of a destroyed car.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace velmora::game::derby {

class ProfileCar : public engine::core::Component {
  VELMORA_COMPONENT(ProfileCar)

 public:
  int idCar = 0;  // not used
  engine::core::Ref<engine::ui::Text> textName;
  engine::core::Ref<engine::ui::Image> imageFlag;
  engine::core::Ref<engine::core::GameObject> imageDestroy;
  std::string nameCar;
  engine::core::Sprite spriteCar;
  engine::core::Ref<engine::ui::Image> imageBack;  // takes youColour on the player's own row
  glm::vec4 youColour{1.0f};

  static constexpr const char* kYou = "You";

  void CallStart(const std::string& name, const engine::core::Sprite& sprite);
  void CallDestroy();
  bool destroyed() const;
};

}  // namespace velmora::game::derby
