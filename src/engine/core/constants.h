#pragma once
// Physical constants and unit factors the engine, the game and its tools share, each written
// once with its unit.
namespace velmora::engine::core {

// Standard gravity, metres per second squared: the physics world's pull, a car's weight on its
// springs, the arc of a jump.
inline constexpr float kGravity = 9.81f;

// Kilometres per hour in one metre per second: speeds are shown and set in km/h, simulated in m/s.
inline constexpr float kKmhPerMetrePerSecond = 3.6f;

}  // namespace velmora::engine::core
