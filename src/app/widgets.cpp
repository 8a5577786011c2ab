/*
 * Lets scripts find UI objects by name, to read the text they show or to click them. Both
 * functions work on the world passed in and keep no state, and failure comes back as a value: no
 * text, or a sentence saying what was expected.
 */
#include "app/widgets.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace velmora::app {

namespace core = engine::core;
namespace ui = engine::ui;

std::optional<std::string> textOfObject(core::World& world, const std::string& name) {
  core::GameObject* o = world.findObject(name);
  if (!o) return std::nullopt;
  if (auto* t = o->getComponent<ui::Text>()) return t->text;
  // A button's text is its caption's.
  if (o->getComponent<ui::Button>()) {
    if (core::GameObject* caption = o->findChild("Caption"))
      if (auto* t = caption->getComponent<ui::Text>()) return t->text;
  }
  return std::nullopt;
}

namespace {
bool pressable(const ui::Button& b) { return b.pressable(); }
}  // namespace

std::string pressButton(core::World& world, const std::string& name) {
  std::vector<ui::Button*> buttons = world.findAll<ui::Button>(true);
  ui::Button* byName = nullptr;
  ui::Button* blockedByName = nullptr;
  for (ui::Button* b : buttons) {
    if (b->gameObject().name() != name) continue;
    // Several buttons may share the name, so a blocked one does not end the search: the first
    // pressable one wins, and the first blocked one is kept for the error text.
    if (pressable(*b)) {
      byName = b;
      break;
    }
    if (!blockedByName) blockedByName = b;
  }
  ui::Button* target = byName;
  // A blocked namesake does not stop this second search: a pressable button with a matching
  // operation is still clicked.
  if (!target) {
    for (ui::Button* b : buttons) {
      if (!pressable(*b)) continue;
      for (const std::string& op : b->operations()) {
        if (op == name) target = b;
      }
      if (target) break;
    }
  }
  if (!target) {
    if (blockedByName) {
      const bool active = blockedByName->gameObject().activeInHierarchy();
      return "expected button " + name + " to be pressable, found it " + (active ? "not interactable" : "inactive");
    }
    return "expected a button named " + name + " (or calling " + name + "), found none";
  }
  target->click();
  return {};
}

}  // namespace velmora::app
