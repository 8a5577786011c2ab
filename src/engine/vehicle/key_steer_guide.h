#pragma once
// Keys steer all or nothing, so a held arrow through a bend asks for the full lock the speed
// allows, and at town speeds that turns far tighter than a road's bend: the car cuts across the
// inside and off. While a key is held the way the road ahead bends, this guide limits that lock
// to what follows the road: the curve that reaches the road's middle a look-ahead away, moved a
// little inside, so a held key drifts the car to the inside of the bend and holds it there, and
// still holds it for a moment and a half on the straight after the bend while the key stays down. A hairpin still gets
// the lock it needs; the key against the bend, a key pressed on a straight and the car well off the road are not
// guided, so the player can still leave the road on purpose. Only the keys and on-screen buttons are guided: a stick or
// wheel asks for an angle itself. Add it to the player's car with the road's middle (points in driving order).
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/road_line.h"

namespace velmora::engine::vehicle {

// What the guide asks of a car at `position` facing `nose` at `speed` on a road whose middle is
// `line`, with a key held towards `heldFromBend` (+1 right, -1 left, 0 none) since a bend that
// way: no limit (side 0) off the road, at walking pace, or on a straight with no such key.
KeySteerBend keySteerBend(const RoadLine& line, glm::vec3 position, glm::vec3 nose, float speed, int heldFromBend = 0);

class KeySteerGuide : public core::Component {
  VELMORA_COMPONENT(KeySteerGuide)
 public:
  KeySteerGuide() = default;

  void setPath(core::GameObject* pointsParent);  // its active descendants, in hierarchy order

 protected:
  void fixedUpdate() override;

 private:
  RoadLine line_;
  int heldFromBend_ = 0;  // the side of a key held since a bend that way, until it is let go
  int heldSteps_ = 0;     // steps left of that hold on the straight after the bend
};

// Guides the keys on `car` along `roadMiddle` (null: not guided), adding the guide if missing.
void guideKeySteering(core::GameObject& car, core::GameObject* roadMiddle);

}  // namespace velmora::engine::vehicle
