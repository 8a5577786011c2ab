#pragma once
// Object layers the game gives a meaning to, each number written once. The car layers are per
// mode: the same two layers, the race's and the derby's the other way round.
namespace velmora::game::state {

// The race's cars: it switches collisions between these two off, so opponents pass through the
// player.
inline constexpr int kRaceOpponentLayer = 8;
inline constexpr int kRacePlayerLayer = 10;

// The derby's cars (the race's layers the other way round): it switches them back on, so cars
// crash into each other.
inline constexpr int kDerbyPlayerLayer = 8;
inline constexpr int kDerbyOpponentLayer = 10;

// The track dressing's solids (guard rails, tree trunks, rocks, buildings): walls a car hits
// with its body, not ground for its wheels, so a wheel's ray test is to leave this layer out.
inline constexpr int kSolidSceneryLayer = 12;

}  // namespace velmora::game::state
