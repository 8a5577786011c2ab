/*
 * Points the player to opponents and incoming rockets outside the camera's view, and keeps the
 * health number in step with the player's car. Each late update collects the screen rectangles of
 * the visible HUD widgets, then offers opponents and after them rockets to place(), which either
 * refuses a point in view or puts the next pooled disc near the screen's edge. The rectangles of
 * placed discs build up during the pass, so earlier markers take precedence over later ones. Pool
 * entries left over at the end are hidden.
 */
#include "game/derby/derby_markers.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/derby/ai_derby_script.h"
#include "game/derby/derby_car_parts.h"
#include "game/derby/derby_mode_igm.h"
#include "game/derby/player_derby_script.h"
#include "game/derby/rocket.h"
#include "game/state/palette.h"

namespace velmora::game::derby {

namespace core = engine::core;

// Works in canvas units measured from the screen's middle and converts back to pixels only for the
// overlap tests. On false nothing has been moved or shown, so the caller can offer the same index
// to the next point.
bool DerbyMarkers::place(std::size_t index, glm::vec3 point, const std::vector<engine::ui::Rect>& hud,
                         std::vector<engine::ui::Rect>& placed) {
  engine::render::Camera* cam = camera.get();
  if (index >= markers.size() || !cam) return false;
  engine::ui::Image* disc = markers[index].disc.get();
  auto* rect = disc ? disc->gameObject().getComponent<engine::ui::RectTransform>() : nullptr;
  engine::ui::Canvas* canvas = rect ? rect->canvas() : nullptr;
  if (!canvas) return false;
  const glm::vec2 screen = canvas->screenSize();
  const glm::vec3 p = cam->worldToScreenPoint(point, screen);
  const float scale = canvas->scaleFactor();
  // Canvas units from the middle, y up; a point behind the camera comes out mirrored.
  glm::vec2 at{(p.x - screen.x * 0.5f) / scale, (screen.y * 0.5f - p.y) / scale};
  const glm::vec2 half = screen * 0.5f / scale;
  const bool behind = p.z <= 0.0f;
  if (!behind && std::abs(at.x) < half.x && std::abs(at.y) < half.y) return false;
  if (behind) at = -at;
  // A point straight behind the camera gives no direction, so its marker goes to the bottom edge.
  if (glm::length(at) < 1e-3f) at = {0.0f, -1.0f};
  // Along the line from the middle to the point, out to the edge less the margin.
  const glm::vec2 room = half - glm::vec2(kEdgeUnits);
  // The factor that scales `at` onto the nearer border. With room (916, 496) and at (1832, 248)
  // the ratios are 0.5 and 2, so 0.5 wins and the marker stands at (916, 124).
  const float edge = std::min(room.x / std::max(std::abs(at.x), 1e-3f), room.y / std::max(std::abs(at.y), 1e-3f));
  // The disc's screen rectangle (pixels, y down) at `reach` along the line.
  const glm::vec2 size = rect->sizeDelta * scale;
  auto discAt = [&](float reach) {
    const glm::vec2 c = at * reach;
    const glm::vec2 centre{screen.x * 0.5f + c.x * scale, screen.y * 0.5f - c.y * scale};
    return engine::ui::Rect{centre - size * 0.5f, size};
  };
  auto clearOf = [](const engine::ui::Rect& r, const std::vector<engine::ui::Rect>& areas) {
    return std::none_of(areas.begin(), areas.end(), [&r](const engine::ui::Rect& t) { return r.overlaps(t); });
  };
  // In from the edge a few units at a time, at most kInnermost of the way: first clear of the HUD
  // and the markers already placed, else clear of the HUD alone (two markers on each other read
  // better than one on a button), else at the edge.
  const float step = kStepUnits / std::max(glm::length(at), 1e-3f);
  // Reach is a share of `at`, so the step is divided by its length: at 1200 units from the middle,
  // 6 units are a step of 0.005.
  auto firstClear = [&](bool ofMarkers) -> std::optional<float> {
    for (float reach = edge; reach >= edge * kInnermost; reach -= step) {
      const engine::ui::Rect r = discAt(reach);
      if (clearOf(r, hud) && (!ofMarkers || clearOf(r, placed))) return reach;
    }
    return std::nullopt;
  };
  const float reach = firstClear(true).value_or(firstClear(false).value_or(edge));
  rect->anchorMin = rect->anchorMax = glm::vec2(0.5f);
  rect->anchoredPosition = at * reach;
  // Recorded even when the marker fell back to the edge, so that later ones still try to avoid it.
  placed.push_back(discAt(reach));
  disc->gameObject().setActive(true);
  return true;
}

void DerbyMarkers::lateUpdate() {
  DerbyModeIGM* m = run.get();
  std::size_t used = 0;
  std::vector<engine::ui::Rect> hud, placed;
  for (const core::Ref<core::GameObject>& widget : keepClear)
    if (const core::GameObject* o = widget.get(); o && o->activeInHierarchy())
      hud.push_back(engine::ui::screenCoverOf(*o));
  if (m && !m->GameFinished) {
    const state::Palette& colours = state::palette();
    for (const auto& ref : m->AICar) {
      core::GameObject* car = ref.get();
      // A full pool drops further cars without an error.
      if (!car || !car->activeInHierarchy() || used >= markers.size()) continue;
      auto* ai = car->getComponent<aiDerbyScript>();
      // `used` moves on only after a successful place, which keeps the shown markers packed at the
      // front of the pool and proves that this disc exists.
      if (!place(used, car->transform().position(), hud, placed)) continue;
      const int health = ai ? std::max(0, ai->Health) : 0;
      markers[used].disc->color = healthBandColour(health, ai ? ai->fullHealth : kFullHealth);
      if (auto* t = markers[used].label.get()) t->text = std::to_string(health);
      ++used;
    }
    core::GameObject* player = m->Player.get();
    // Rockets come after the cars and get only what is left of the pool.
    for (Rocket* rocket : world().findAll<Rocket>()) {
      if (used >= markers.size() || !player || rocket->target.get() != player || rocket->exploded()) continue;
      if (!place(used, rocket->transform().position(), hud, placed)) continue;
      markers[used].disc->color = colours.warn;
      if (auto* t = markers[used].label.get()) t->text.assign(1, '!');
      ++used;
    }
  }
  shown_ = static_cast<int>(used);
  // Also clears every marker once the run is missing or finished, as `used` is then still 0.
  for (std::size_t i = used; i < markers.size(); ++i)
    core::setActive(markers[i].disc.get() ? &markers[i].disc->gameObject() : nullptr, false);
}

void HealthFigure::lateUpdate() {
  DerbyModeIGM* m = run.get();
  core::GameObject* player = m ? m->Player.get() : nullptr;
  auto* script = player ? player->getComponent<PlayerDerbyScript>() : nullptr;
  auto* t = text.get();
  if (!script || !t) return;
  const int health = std::max(0, script->Health);
  // Health is clamped to 0 or more and shownHealth_ starts at -1, so the first pass always writes
  // the text.
  if (health == shownHealth_) return;
  shownHealth_ = health;
  t->text = "HEALTH " + std::to_string(health);
}

}  // namespace velmora::game::derby
