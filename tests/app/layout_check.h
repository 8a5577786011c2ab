#pragma once
// What a person sees of a screen of UI, checked: no two buttons overlap or touch (one greyed out
// now is pressed later), no widget or text leaves the screen, and every text fits its box in the
// game's font. Only the front layer counts: the front popup (ui::Modal) when one is up, else the whole
// screen.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <spdlog/fmt/fmt.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_order.h"
#include "engine/ui/modal.h"
#include "engine/ui/overlay_card.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"

namespace velmora::app::testing {

namespace ui = engine::ui;
namespace core = engine::core;

// Before the pump, like the window's sizer: every canvas learns the screen's size.
class ScreenSizer : public core::System {
 public:
  ScreenSizer(core::World& world, glm::vec2 pixels) : world_(world), pixels_(pixels) {}
  void pollInput() override { apply(); }
  void apply() {
    for (ui::Canvas* c : world_.findAll<ui::Canvas>(true)) c->setScreenSize(pixels_);
  }

 private:
  core::World& world_;
  glm::vec2 pixels_;
};

inline bool isAncestor(const core::GameObject* a, const core::GameObject* b) {
  for (const core::GameObject* p = b ? b->parent() : nullptr; p; p = p->parent())
    if (p == a) return true;
  return false;
}

inline std::string describe(const ui::UiNode& n) {
  const ui::Rect& r = n.screenRect;
  return fmt::format("{} [{:.0f},{:.0f} {:.0f}x{:.0f}]", n.object->name(), r.position.x, r.position.y, r.size.x,
                     r.size.y);
}

// Every fault on the world's screen now, one line each; empty when the screen reads well.
inline std::vector<std::string> layoutFaults(const core::World& world, glm::vec2 screen, const ui::FontMetrics& font) {
  constexpr float kSlackPixels = 1.0f;
  const std::vector<ui::UiNode> nodes = ui::drawOrder(world);
  // The front layer starts at the last popup up; without one it is every widget.
  std::size_t front = 0;
  const core::GameObject* frontModal = nullptr;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const core::GameObject* o = nodes[i].object;
    if (o->getComponent<ui::Modal>() && !isAncestor(frontModal, o)) {
      front = i;
      frontModal = o;
    }
  }
  std::vector<std::string> faults;
  std::vector<const ui::UiNode*> pressable;
  for (std::size_t i = front; i < nodes.size(); ++i) {
    const ui::UiNode& n = nodes[i];
    if (frontModal && n.object != frontModal && !isAncestor(frontModal, n.object)) continue;
    const ui::Rect& r = n.screenRect;
    if (r.size.x <= 0.0f || r.size.y <= 0.0f) continue;
    const auto* b = n.object->getComponent<ui::Button>();
    const auto* t = n.object->getComponent<ui::Text>();
    const bool shows = (b && b->isActiveAndEnabled()) || (t && t->isActiveAndEnabled() && !t->text.empty());
    if (shows && (r.min().x < -kSlackPixels || r.min().y < -kSlackPixels || r.max().x > screen.x + kSlackPixels ||
                  r.max().y > screen.y + kSlackPixels))
      faults.push_back("off the screen: " + describe(n));
    // A button greyed out now (a countdown running) is pressed later: it needs its room too.
    if (b && b->isActiveAndEnabled()) pressable.push_back(&n);
    if (t && t->isActiveAndEnabled() && !t->text.empty()) {
      float px = static_cast<float>(t->fontSize) * n.canvas->scaleFactor() * n.frame.scale.y;
      if (t->shrinkToFit) px = ui::fittedPixelSize(px, font.measure(t->text, px, 1e9f).x, r.size.x);
      const glm::vec2 need = font.measure(t->text, px, r.size.x);
      if (need.x > r.size.x + kSlackPixels || need.y > r.size.y + kSlackPixels)
        faults.push_back(fmt::format("text \"{}\" needs {:.0f}x{:.0f}: {}", t->text, need.x, need.y, describe(n)));
    }
  }
  // The platform's notice is drawn over every canvas: no button may sit under it.
  const auto* platform = world.service<engine::platform::Platform>();
  if (const std::string notice = platform ? platform->currentNotice() : std::string(); !notice.empty()) {
    const float px = ui::noticeTextPixels(screen);
    const ui::Rect box = ui::noticeBox(screen, font.measure(notice, px, 1e9f).x);
    for (const ui::UiNode* n : pressable) {
      const glm::vec2 lo = glm::max(box.min(), n->screenRect.min());
      const glm::vec2 hi = glm::min(box.max(), n->screenRect.max());
      if (hi.x - lo.x > kSlackPixels && hi.y - lo.y > kSlackPixels)
        faults.push_back("under the notice \"" + notice + "\": " + describe(*n));
    }
  }
  // Two buttons edge to edge read as one: each keeps a sliver of screen between it and the next.
  constexpr float kApartPixels = 2.0f;
  for (std::size_t i = 0; i < pressable.size(); ++i) {
    for (std::size_t j = i + 1; j < pressable.size(); ++j) {
      const ui::UiNode& a = *pressable[i];
      const ui::UiNode& b = *pressable[j];
      if (isAncestor(a.object, b.object) || isAncestor(b.object, a.object)) continue;
      const glm::vec2 lo = glm::max(a.screenRect.min(), b.screenRect.min());
      const glm::vec2 hi = glm::min(a.screenRect.max(), b.screenRect.max());
      if (hi.x - lo.x > kSlackPixels && hi.y - lo.y > kSlackPixels)
        faults.push_back("overlap: " + describe(a) + " and " + describe(b));
      else if (hi.x - lo.x > -kApartPixels && hi.y - lo.y > -kApartPixels)
        faults.push_back("touching: " + describe(a) + " and " + describe(b));
    }
  }
  return faults;
}

// Named widgets that must keep apart (a text and the plate under it, a hint and the buttons):
// every two of them shown now whose boxes overlap, one line each.
inline std::vector<std::string> crowdingFaults(const core::World& world, std::initializer_list<const char*> names) {
  constexpr float kSlackPixels = 1.0f;
  std::vector<std::pair<const char*, ui::Rect>> shown;
  for (const char* name : names) {
    const core::GameObject* o = world.findObject(name);
    const auto* r = o && o->activeInHierarchy() ? o->getComponent<ui::RectTransform>() : nullptr;
    if (r) shown.emplace_back(name, r->screenRect());
  }
  std::vector<std::string> faults;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    for (std::size_t j = i + 1; j < shown.size(); ++j) {
      const ui::Rect& a = shown[i].second;
      const ui::Rect& b = shown[j].second;
      const glm::vec2 lo = glm::max(a.min(), b.min());
      const glm::vec2 hi = glm::min(a.max(), b.max());
      if (hi.x - lo.x > kSlackPixels && hi.y - lo.y > kSlackPixels)
        faults.push_back(fmt::format("{} covers {}", shown[i].first, shown[j].first));
    }
  }
  return faults;
}

}  // namespace velmora::app::testing
