#pragma once
// The layer collision matrix: which of the 32 object layers collide with which. It is one switch
// for the whole game (it outlives a scene: one mode may turn a pair off and the next turn it back
// on), read by every physics world at its next step.
#include <cstdint>

namespace velmora::engine::physics {

inline constexpr int kLayerCount = 32;
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

// Turns collisions between two layers on or off (both orders); existing bodies follow at the next step.
void setLayerCollision(int layerA, int layerB, bool collide);
// True when objects on these layers collide (every pair does until switched off).
bool layersCollide(int layerA, int layerB);
// Bit mask of the layers that collide with this one.
std::uint32_t collisionMaskOf(int layer);
// Every pair colliding again (start-up state; tests use it between cases).
void resetLayerCollisions();
// Counts every change, so physics worlds can tell that the matrix moved since their last step.
std::uint64_t layerMatrixRevision();

}  // namespace velmora::engine::physics
