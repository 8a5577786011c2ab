#pragma once
// A level's medal times, from its level file (written there by `velmora --make-medals`).
namespace velmora::game::state {

struct MedalTimes {
  int goldCentis = 0, silverCentis = 0, bronzeCentis = 0;  // all 0 when the file has none
  bool known() const { return goldCentis > 0; }
};

}  // namespace velmora::game::state
