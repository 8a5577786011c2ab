/*
 * Flattens the trees under the active canvases into one back-to-front list. drawOrder sorts the
 * canvases and calls visit on each root; visit lists an object, then its children, handing down
 * the frame and layer. The canvases share three lists, joined only at the end, so a popup on a low
 * canvas still draws above plain objects on a high one.
 */
#include "engine/ui/draw_order.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/modal.h"
#include "engine/ui/rect_transform.h"

namespace velmora::engine::ui {
namespace {

struct Lists {
  std::vector<UiNode> plain;
  std::vector<UiNode> modal;  // popups' trees, drawn after everything else
  std::vector<UiNode> over;   // what flies over the popups too
};

enum class Layer { Plain, Modal, Over };

void visit(core::GameObject& object, const Frame& frame, const Canvas& canvas, float scaleFactor, float screenHeight,
           Layer layer, Lists& out) {
  // The layer only rises on the way down: a Modal under an OverModal stays Over, while an
  // OverModal inside a popup moves its own subtree to the last list.
  if (object.getComponent<OverModal>())
    layer = Layer::Over;
  else if (layer == Layer::Plain && object.getComponent<Modal>())
    layer = Layer::Modal;
  std::vector<UiNode>& list = layer == Layer::Over ? out.over : layer == Layer::Modal ? out.modal : out.plain;
  list.push_back({&object, &canvas, frame, screenRect(frame, scaleFactor, screenHeight)});
  for (core::Transform* child : object.transform().children()) {
    core::GameObject& c = child->gameObject();
    if (c.isDestroyed() || !c.activeInHierarchy() || c.getComponent<Canvas>()) continue;
    const RectTransform* rt = c.getComponent<RectTransform>();
    const glm::vec3 s = c.transform().localScale();
    const Frame f = childFrame(frame, rt ? rt->layout() : RectLayout::stretch(), glm::vec2(s.x, s.y));
    visit(c, f, canvas, scaleFactor, screenHeight, layer, out);
  }
}

}  // namespace

std::vector<UiNode> drawOrder(const core::World& world) {
  std::vector<Canvas*> canvases = world.findAll<Canvas>();
  std::erase_if(canvases, [](const Canvas* c) { return !c->isActiveAndEnabled(); });
  // Stable, so canvases with equal sortOrder keep the order findAll gave them.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  Lists lists;
  for (const Canvas* c : canvases) {
    visit(c->gameObject(), c->rootFrame(), *c, c->scaleFactor(), c->screenSize().y, Layer::Plain, lists);
  }
  lists.plain.insert(lists.plain.end(), lists.modal.begin(), lists.modal.end());
  lists.plain.insert(lists.plain.end(), lists.over.begin(), lists.over.end());
  return lists.plain;
}

}  // namespace velmora::engine::ui
