/*
 * Fills one leaderboard row and marks it destroyed; the mark's active state is the only record of
 * that, so CallStart also clears it.
 */
#include "game/derby/profile_car.h"

#include "engine/core/game_object.h"

namespace velmora::game::derby {

void ProfileCar::CallStart(const std::string& name, const engine::core::Sprite& sprite) {
  if (auto* flag = imageFlag.get()) flag->sprite = sprite;
  if (auto* t = textName.get()) t->text = name;
  engine::core::setActive(imageDestroy, false);
  if (auto* back = imageBack.get(); back && name == kYou) back->color = youColour;
  nameCar = name;
  spriteCar = sprite;
}

void ProfileCar::CallDestroy() { engine::core::setActive(imageDestroy, true); }

// A row without a mark object reports false, even after CallDestroy.
bool ProfileCar::destroyed() const {
  const engine::core::GameObject* mark = imageDestroy.get();
  return mark && mark->activeSelf();
}

}  // namespace velmora::game::derby
