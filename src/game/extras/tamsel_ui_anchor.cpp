/*
 * Re-anchors a widget subtree from the top down: an object's layout is rewritten against its
 * parent's rectangle size before its children are visited.
 */
#include "game/extras/tamsel_ui_anchor.h"

#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"

namespace velmora::game::extras {

namespace ui = engine::ui;

void TamselUiAnchor::setanchors(engine::core::GameObject& gameObject) {
  auto* rect = gameObject.getComponent<ui::RectTransform>();
  engine::core::GameObject* parent = gameObject.parent();
  auto* parentRect = parent ? parent->getComponent<ui::RectTransform>() : nullptr;
  if (rect && parentRect && parentRect->canvas())
    rect->setLayout(ui::anchorsAtCorners(rect->layout(), parentRect->rect().size));
  // This runs even when the object itself was left alone; an inactive child is skipped with
  // everything below it.
  for (engine::core::Transform* child : gameObject.transform().children()) {
    if (child->gameObject().activeSelf()) setanchors(child->gameObject());
  }
}

}  // namespace velmora::game::extras
