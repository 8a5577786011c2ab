#pragma once
// Making the game's ad services: the objects that exist before any scene and survive them all.
#include "engine/core/world.h"

namespace velmora::game::ads {

// Creates the FullAdsManager, RewardedManager and AdsManager objects (in that order), their ids
// taken from the world's AdNetworks settings; call inside the persistent services' build scope.
void addAdServices(engine::core::World& world);

// Forgets the registered ad services (a new run of the app starts afresh).
void resetAdStatics();

}  // namespace velmora::game::ads
