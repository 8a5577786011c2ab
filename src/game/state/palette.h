#pragma once
// The colours the HUD gives meaning to (ahead and behind, health high and low), from the
// player's palette setting: the usual green and red, or a palette safe for red-green colour
// blindness (bluish green, yellow and orange, after Okabe and Ito). The meaning never rests on
// colour alone: each such figure also has a word or a shape.
#include <glm/glm.hpp>

namespace velmora::game::state {

struct Palette {
  glm::vec4 good;  // ahead, healthy
  glm::vec4 warn;  // half health
  glm::vec4 bad;   // behind, low health, a hit
};

// The palette of the "ColourBlindPalette" setting (0 usual, 1 colour-blind safe).
const Palette& palette();
bool colourBlindPalette();

}  // namespace velmora::game::state
