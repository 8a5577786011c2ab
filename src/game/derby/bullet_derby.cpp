/*
 * Cycles a pick-up between lying and taken: Hint hides it and starts comeBack, which waits, moves
 * it and only then shows it. The object stays active and just its collider, mesh and listed parts
 * are switched, so code looking for one must test the collider, as DerbyAutopilot::nearestAmmo
 * does.
 */
#include "game/derby/bullet_derby.h"

#include "engine/core/world.h"

namespace velmora::game::derby {

namespace core = engine::core;

void BulletDerby::start() {
  box = gameObject().getComponent<engine::physics::BoxCollider>();
  mesh = gameObject().getComponent<engine::render::MeshRenderer>();
  listPos.clear();
  if (core::GameObject* places = parentCoin.get()) {
    for (core::Transform* t : places->transform().children()) listPos.emplace_back(&t->gameObject());
  }
  moveToDrawnPlace();
}

// Without places it stays where it is. The draw ignores what lies where, so two pick-ups can share
// a place.
void BulletDerby::moveToDrawnPlace() {
  if (listPos.empty()) return;
  const int i = world().random().range(0, static_cast<int>(listPos.size()));
  if (core::GameObject* p = listPos[static_cast<std::size_t>(i)].get())
    transform().setPosition(p->transform().position());
}

void BulletDerby::show(bool shown) {
  if (auto* b = box.get()) b->setEnabled(shown);
  if (auto* m = mesh.get()) m->setEnabled(shown);
  for (auto& c : listChild) core::setActive(c, shown);
}

void BulletDerby::Hint() {
  if (taken_) return;  // one pick-up per lying: a second car in the same step takes nothing
  taken_ = true;
  show(false);
  startSequence(comeBack());
}

core::Sequence BulletDerby::comeBack() {
  co_await core::wait(kBackAfterSeconds);
  moveToDrawnPlace();
  show(true);
  taken_ = false;
}

}  // namespace velmora::game::derby
