/*
 * Passes typed reads and writes to the store service of the current world. The store is looked up
 * again on each call, so no pointer is held over from one world to the next. Without a store,
 * reads fall back and writes do nothing.
 */
#include "game/state/prefs.h"

#include <limits>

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
    // The flag is static, so the warning is logged once per process, not at each call.
    if (!warned) engine::core::logWarn("no saved store: values are not kept");
    warned = true;
  }
  return s;
}
}  // namespace

int saturatingAdd(int value, int amount) {
  int sum = 0;
  if (!__builtin_add_overflow(value, amount, &sum)) return sum;
  // Only a positive amount can overflow upwards, so its sign picks the end: the largest int plus 1
  // stays the largest int.
  return amount > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

int Prefs::AddInt(std::string_view key, int amount, int defaultValue) {
  // With no store this still returns defaultValue + amount, though nothing is kept.
  const int value = saturatingAdd(GetInt(key, defaultValue), amount);
  SetInt(key, value);
  return value;
}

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

std::filesystem::path Prefs::SaveFolder() {
  Store* s = store();
  return s ? s->path().parent_path() : std::filesystem::path();
}

}  // namespace velmora::game::state
