#include "game/derby/coin_derby.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace velmora::game::derby {

namespace core = engine::core;

void CoinDerbyParent::start() {
  listPos.clear();
  for (core::Transform* t : transform().children()) {
    // The coins may hang under the field too; only the bare spots are spots.
    if (!t->gameObject().getComponent<CoinDerby>()) listPos.emplace_back(&t->gameObject());
  }
  listCoin.assign(listPos.size(), {});
  CallStart();
}

void CoinDerbyParent::CallStart() {
  for (auto& c : coin) {
    if (core::GameObject* o = c.get()) putOnFreeSpot(*o);
  }
}

void CoinDerbyParent::putOnFreeSpot(core::GameObject& obj) {
  const int spots = static_cast<int>(listPos.size());
  const bool anyFree = std::any_of(listCoin.begin(), listCoin.end(), [](const auto& c) { return !c; });
  if (spots == 0 || !anyFree) {
    // The loader keeps coins <= spots; a field built by hand that breaks it keeps the coin away.
    core::logWarn("coin field {}: no free spot for {}", name(), obj.name());
    obj.setActive(false);
    return;
  }
  int i = 0;
  do {
    i = world().random().range(0, spots);
  } while (listCoin[static_cast<std::size_t>(i)]);
  listCoin[static_cast<std::size_t>(i)] = &obj;
  if (core::GameObject* spot = listPos[static_cast<std::size_t>(i)].get())
    obj.transform().setPosition(spot->transform().position());
  if (auto* c = obj.getComponent<CoinDerby>()) c->number = i;
}

void CoinDerbyParent::ResetCoin(core::GameObject* obj) {
  if (!obj || !obj->activeSelf()) return;  // already taken: it is on its way back
  obj->setActive(false);
  if (auto* c = obj->getComponent<CoinDerby>()) {
    const auto spot = static_cast<std::size_t>(c->number);
    if (spot < listCoin.size() && listCoin[spot].get() == obj) listCoin[spot] = {};
  }
  startSequence(comeBack(obj));
}

core::Sequence CoinDerbyParent::comeBack(core::Ref<core::GameObject> obj) {
  co_await core::wait(kBackAfterSeconds);
  if (core::GameObject* o = obj.get()) {
    putOnFreeSpot(*o);
    o->setActive(true);
  }
}

void CoinDerby::Reset() {
  core::GameObject* field = parentCoin.get();
  if (auto* parent = field ? field->getComponent<CoinDerbyParent>() : nullptr) parent->ResetCoin(&gameObject());
}

}  // namespace velmora::game::derby
