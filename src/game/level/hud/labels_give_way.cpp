/*
 * Collects the visible labels among this object's children, sorts them by distance from the camera
 * and lets them claim screen space in that order. It must run after FollowTarget has placed the
 * labels, which is why it works in lateUpdate.
 */
#include "game/level/hud/labels_give_way.h"

#include <algorithm>
#include <optional>

#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "game/level/hud/follow_target.h"

namespace velmora::game::level {

namespace core = engine::core;
namespace ui = engine::ui;

void LabelsGiveWay::lateUpdate() {
  struct Shown {
    core::GameObject* label;
    float metres;
  };
  std::vector<Shown> labels;
  for (core::Transform* t : transform().children()) {
    core::GameObject* child = &t->gameObject();
    // A zero scale means FollowTarget found the point behind the camera.
    if (!child->activeInHierarchy() || child->transform().localScale().x <= 0.0f) continue;
    const auto* follow = child->getComponent<FollowTarget>();
    if (!follow) continue;
    const core::GameObject* eye = follow->lookat.get();
    // A label with no camera to measure from counts as nearest.
    const float metres = eye ? glm::length(child->transform().position() - eye->transform().position()) : 0.0f;
    labels.push_back({child, metres});
  }
  // A stable sort keeps labels at equal distance in child order, so they don't swap from frame to
  // frame.
  std::stable_sort(labels.begin(), labels.end(), [](const Shown& a, const Shown& b) { return a.metres < b.metres; });

  // This object's rectangle is the screen the labels share; a label leaving it is cut at the
  // edge, and one far off it is a car beside the camera whose point projects out of sight.
  const auto* own = gameObject().getComponent<ui::RectTransform>();
  const ui::Rect screen = own ? own->screenRect() : ui::Rect{};
  auto inside = [&screen](const ui::Rect& r) {
    // With no rectangle to go by, labels are not tested against the edge.
    if (screen.empty()) return true;
    return r.min().x >= screen.min().x && r.min().y >= screen.min().y && r.max().x <= screen.max().x &&
           r.max().y <= screen.max().y;
  };
  std::vector<ui::Rect> taken;
  for (const core::Ref<core::GameObject>& area : keepClear)
    if (const core::GameObject* o = area.get(); o && o->activeInHierarchy()) taken.push_back(ui::screenCoverOf(*o));
  for (const Shown& s : labels) {
    const ui::Rect r = ui::screenCoverOf(*s.label);
    const bool covers = std::any_of(taken.begin(), taken.end(), [&r](const ui::Rect& t) { return r.overlaps(t); });
    if (covers || !inside(r)) {
      // A hidden label claims no space: if B overlaps the nearer A, a farther C that overlaps only
      // B still shows.
      s.label->transform().setLocalScale(glm::vec3(0.0f));
    } else {
      taken.push_back(r);
    }
  }
}

}  // namespace velmora::game::level
