#pragma once
// Private to the HUD: where a UI object's pivot sits on its canvas, in canvas units (y up from
// the bottom-left), and moving an object there. The HUD's flight markers are plain UI objects,
// so a flight between them works whatever their parents and anchors are.
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/core/tween.h"

namespace velmora::game::level::hud_detail {

// The pivot's canvas position, or nothing when the object is not under a canvas.
std::optional<glm::vec2> canvasPosition(const engine::core::GameObject& object);
// Moves the object's pivot to a canvas position (through its RectTransform's anchoredPosition).
void setCanvasPosition(engine::core::GameObject& object, glm::vec2 position);
// Flies the object from where it is to a canvas position in `seconds` of game time.
engine::core::TweenHandle flyTo(engine::core::GameObject& object, glm::vec2 position, float seconds,
                                std::function<void()> onComplete);

}  // namespace velmora::game::level::hud_detail
