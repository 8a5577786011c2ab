#include "game/state/palette.h"

#include "game/state/prefs.h"
#include "game/state/records.h"

namespace velmora::game::state {

namespace {
constexpr Palette kUsual{{0.2f, 0.85f, 0.3f, 1.0f}, {1.0f, 0.8f, 0.1f, 1.0f}, {0.95f, 0.2f, 0.15f, 1.0f}};
// Bluish green, yellow and orange stay apart for every common kind of colour blindness, and the
// green still reads on the sky behind the timer (a sky blue did not).
constexpr Palette kColourBlind{{0.0f, 0.62f, 0.45f, 1.0f}, {0.94f, 0.89f, 0.26f, 1.0f}, {0.9f, 0.62f, 0.0f, 1.0f}};
}  // namespace

bool colourBlindPalette() { return Prefs::GetInt(record_keys::COLOUR_BLIND, 0) == 1; }

const Palette& palette() { return colourBlindPalette() ? kColourBlind : kUsual; }

}  // namespace velmora::game::state
