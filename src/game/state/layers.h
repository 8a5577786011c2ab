#pragma once
// Object layers the game gives a meaning to across its modes (each mode's own car layers stay
// with the mode that switches them).
namespace velmora::game::state {

// The track dressing's solids (guard rails, tree trunks, rocks, buildings): walls a car hits
// with its body, not ground for its wheels, so a wheel's ray test is to leave this layer out.
inline constexpr int kSolidSceneryLayer = 12;

}  // namespace velmora::game::state
