#pragma once
// The derby's coins: a coin field (CoinDerbyParent) whose children are the spots, and its coins
// (CoinDerby, tag "Coin"), each on a spot of its own; a coin taken comes back 10 s later on a
// free spot, drawn anew (it may be the one it left).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace velmora::game::derby {

class CoinDerbyParent : public engine::core::Component {
  VELMORA_COMPONENT(CoinDerbyParent)

 public:
  std::vector<engine::core::Ref<engine::core::GameObject>> coin;      // the coins of this field
  std::vector<engine::core::Ref<engine::core::GameObject>> listPos;   // the spots: the field's children
  std::vector<engine::core::Ref<engine::core::GameObject>> listCoin;  // by spot: the coin on it, or empty

  VELMORA_FIELDS(coin, listPos, listCoin)

  static constexpr float kBackAfterSeconds = 10.0f;

  void CallStart();                               // every coin on a free spot
  void ResetCoin(engine::core::GameObject* obj);  // a coin was taken

 protected:
  void start() override;

 private:
  engine::core::Sequence comeBack(engine::core::Ref<engine::core::GameObject> obj);
  void putOnFreeSpot(engine::core::GameObject& obj);
};

class CoinDerby : public engine::core::Component {
  VELMORA_COMPONENT(CoinDerby)

 public:
  engine::core::Ref<engine::core::GameObject> parentCoin;  // the object carrying the coin field
  int number = 0;                                          // the spot it occupies

  VELMORA_FIELDS(parentCoin, number)

  void Reset();  // taken: its field hides it and brings it back later
};

}  // namespace velmora::game::derby
