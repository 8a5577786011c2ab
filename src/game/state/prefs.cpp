#include "game/state/prefs.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/store.h"

namespace velmora::game::state {
namespace {
using engine::store::Store;

Store* store() {
  auto* w = engine::core::World::current();
  Store* s = w ? w->service<Store>() : nullptr;
  if (!s) {
    static bool warned = false;
    if (!warned) engine::core::logWarn("no saved store: values are not kept");
    warned = true;
  }
  return s;
}
}  // namespace

int Prefs::GetInt(std::string_view key, int defaultValue) {
  Store* s = store();
  return s ? s->getInt(key, defaultValue) : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
  Store* s = store();
  return s ? s->getText(key, defaultValue) : std::string(defaultValue);
}

bool Prefs::HasKey(std::string_view key) {
  Store* s = store();
  return s && s->hasKey(key);
}

void Prefs::SetInt(std::string_view key, int value) {
  if (Store* s = store()) s->setInt(key, value);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
  if (Store* s = store()) s->setText(key, value);
}

void Prefs::DeleteKey(std::string_view key) {
  if (Store* s = store()) s->deleteKey(key);
}

void Prefs::DeleteAll() {
  if (Store* s = store()) s->deleteAll();
}

}  // namespace velmora::game::state
