#pragma once
// A full-screen card over the whole game (a shown ad): a title strip, a message, an optional
// progress bar and an optional close button. Plain data and layout maths, so the drawing and
// the hit-testing of its close button agree and can be tested without a window.
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/ui/layout.h"

namespace velmora::engine::ui {

struct OverlayCard {
  std::string title;                              // in the strip at the top of the card
  std::string message;                            // in the middle of the card
  glm::vec4 accentColor{0.2f, 0.4f, 0.9f, 1.0f};  // the title strip
  std::optional<float> progress;                  // 0..1: a progress bar under the message
  bool closeButtonShown = false;                  // the close button in the screen's top-right corner
};

// Where the card's parts sit on a screen of this size (pixels, origin top-left, y down).
struct OverlayCardLayout {
  Rect backdrop;  // the whole screen: nothing of the game shows or takes touches through it
  Rect card;
  Rect titleStrip;
  Rect message;
  Rect progressBar;  // the whole bar; the fill covers its left part
  Rect closeButton;
};

OverlayCardLayout layoutOverlayCard(glm::vec2 screenPixels);

// The platform's short notice (the phone's toast) over every canvas: its text size in pixels,
// and its box for a text of that many pixels' width, centred near the bottom of the screen.
float noticeTextPixels(glm::vec2 screenPixels);
Rect noticeBox(glm::vec2 screenPixels, float textWidthPixels);

}  // namespace velmora::engine::ui
