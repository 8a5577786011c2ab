#include "game/ui/canvas_position.h"

#include <memory>

#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"

namespace velmora::game::level::hud_detail {

namespace core = engine::core;
namespace ui = engine::ui;

std::optional<glm::vec2> canvasPosition(const core::GameObject& object) {
  auto frame = ui::frameOf(object);
  if (!frame) return std::nullopt;
  return frame->origin;
}

void setCanvasPosition(core::GameObject& object, glm::vec2 position) {
  auto* rect = object.getComponent<ui::RectTransform>();
  core::GameObject* parent = object.parent();
  auto frame = ui::frameOf(object);
  auto parentFrame = parent ? ui::frameOf(*parent) : std::nullopt;
  if (!rect || !frame || !parentFrame) return;
  // The pivot's canvas position moves by the parent's scale per unit of anchoredPosition.
  const glm::vec2 scale = parentFrame->scale;
  if (scale.x == 0.0f || scale.y == 0.0f) return;
  rect->anchoredPosition += (position - frame->origin) / scale;
}

core::TweenHandle flyTo(core::GameObject& object, glm::vec2 position, float seconds, std::function<void()> onComplete) {
  core::Ref<core::GameObject> target(&object);
  auto from = std::make_shared<glm::vec2>(canvasPosition(object).value_or(position));
  core::TweenOptions options;
  options.onComplete = std::move(onComplete);
  return object.world().tweens().custom(
      object, seconds,
      // The start is read when the flight begins, so a chained leg starts where the last one ended.
      [target, from] {
        if (auto* o = target.get()) *from = canvasPosition(*o).value_or(*from);
      },
      [target, from, position](float t) {
        if (auto* o = target.get()) setCanvasPosition(*o, glm::mix(*from, position, t));
      },
      options);
}

}  // namespace velmora::game::level::hud_detail
