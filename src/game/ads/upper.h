#pragma once
// Private to the ad services: what the interstitial and the rewarded service do alike.
#include <cctype>
#include <string>
#include <string_view>

#include "engine/ads/ad_networks.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"

namespace velmora::game::ads {

// The first copy registers and is kept across scenes; a later copy is neither.
template <typename Service>
void registerFirstCopy(engine::core::Ref<Service>& instance, Service* self) {
  if (instance) return;
  instance = self;
  self->world().dontDestroyOnLoad(self->gameObject());
}

// The simulated networks of the running game, or nullptr in a bare world.
inline engine::ads::AdNetworks* networksOf(const engine::core::Component& service) {
  return service.world().service<engine::ads::AdNetworks>();
}

// The second network's SDK, initialised with the app id and test mode off; nullptr without networks.
inline engine::ads::SecondNetwork* initSecondNetwork(const engine::core::Component& service, const std::string& appID) {
  auto* n = networksOf(service);
  if (!n) return nullptr;
  engine::ads::SecondAdProperties properties;
  properties.testMode = false;
  engine::ads::SecondNetwork* sdk = &n->second();
  sdk->initialize(appID, properties);
  return sdk;
}

inline std::string upper(std::string_view name) {
  std::string out(name);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace velmora::game::ads
