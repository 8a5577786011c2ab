#pragma once
// Tweens of UI values, on the world's tweens: they name their clock in the options (game time
// freezes in a pause, real time runs on), die with their object and call onComplete at the end.
#include <glm/glm.hpp>

#include "engine/core/tween.h"

namespace velmora::engine::ui {

class Graphic;
class Image;
class RectTransform;

// Moves the rectangle's anchoredPosition to `to` (reference units).
core::TweenHandle tweenAnchoredPosition(RectTransform& target, glm::vec2 to, float seconds,
                                        core::TweenOptions options = {});
// Resizes the rectangle's sizeDelta to `to` (reference units).
core::TweenHandle tweenSizeDelta(RectTransform& target, glm::vec2 to, float seconds, core::TweenOptions options = {});
// Runs the image's fill amount to `to` (0..1).
core::TweenHandle tweenFillAmount(Image& target, float to, float seconds, core::TweenOptions options = {});
// Fades the text's or image's colour alpha to `to` (0..1).
core::TweenHandle tweenAlpha(Graphic& target, float to, float seconds, core::TweenOptions options = {});

}  // namespace velmora::engine::ui
