#pragma once
// The derby scenes "DerbyMode" and "DerbyModeTrial": camera, light, sky, the played arena, the
// player's car templates and the opponents', the derby run with its HUD, the floating health
// panels, the starting and out-of-rockets popups. The trial scene is the same with Trial set; "DerbyModeOnline"
// is the same arena presented as an online match.
#include "engine/core/world.h"

namespace velmora::game::scenes {

inline constexpr const char* kDerbyScene = "DerbyMode";
inline constexpr const char* kDerbyTrialScene = "DerbyModeTrial";
inline constexpr const char* kDerbyOnlineScene = "DerbyModeOnline";

void registerDerbyScenes(engine::core::World& world);
void buildDerbyScene(engine::core::World& world, bool trial, bool online = false);

}  // namespace velmora::game::scenes
