#pragma once
// The app's target frame rate, one setting for the whole program: the game sets it (the ad
// helper asks for 50 fps at its creation) and the windowed loop caps its frames to it.
namespace velmora::engine::platform {

// What the loop runs at while nobody has asked for a rate: one frame per physics step.
inline constexpr int kDefaultFrameRate = 50;

int targetFrameRate();             // frames per second; -1 while unset (the loop uses kDefaultFrameRate)
void setTargetFrameRate(int fps);  // -1 (or 0 and less) goes back to unset
// The rate the loop runs at now: the target, or the default while unset.
int effectiveFrameRate();

}  // namespace velmora::engine::platform
