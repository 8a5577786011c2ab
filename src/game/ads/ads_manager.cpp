/*
 * Sets the app's frame rate as the object wakes, asks FullAdsManager for an interstitial in start,
 * and plays rewarded videos on the third network. A caller's action waits in reward until a
 * Finished result moves it out and runs it. The notice helper needs no manager, just a current
 * world with a platform service.
 */
#include "game/ads/ads_manager.h"

#include "engine/ads/ad_networks.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/frame_rate.h"
#include "engine/platform/platform.h"
#include "game/ads/full_ads_manager.h"

namespace velmora::game::ads {

namespace core = engine::core;
namespace eads = engine::ads;

// Ads and play share one frame budget on the phone; 50 fps also matches the physics step.
constexpr int kAdsTargetFrameRate = 50;

AdsManager* AdsManager::Instance() {
  // A failed search is not remembered: while the reference is empty, each call looks through the
  // current world again.
  if (!_instance) {
    if (core::World* w = core::World::current()) _instance = w->findFirst<AdsManager>();
  }
  return _instance.get();
}

void AdsManager::awake() {
  // No guard against a second copy: every copy survives scene changes.
  world().dontDestroyOnLoad(gameObject());
  engine::platform::setTargetFrameRate(kAdsTargetFrameRate);
}

void AdsManager::start() {
  if (FullAdsManager* full = FullAdsManager::instance.get()) full->ShowFullAds();
}

bool AdsManager::GetInternet() const {
  auto* platform = world().service<engine::platform::Platform>();
  return platform && platform->networkReachability() != engine::platform::NetworkReachability::NotReachable;
}

void AdsManager::ShowRewardedAd(std::function<void()> rewarded) {
  // An empty action leaves an earlier one in place, and the next Finished result then runs that
  // one.
  if (rewarded) reward = std::move(rewarded);
  auto* n = world().service<eads::AdNetworks>();
  if (!n || !n->third().isReady(eads::ThirdNetwork::kRewardedVideoPlacement)) {
    ShowMessage("No internet connection");
    return;
  }
  // The callback tests this reference, so a result that comes after the manager is gone does
  // nothing.
  core::Ref<AdsManager> self = this;
  n->third().show(eads::ThirdNetwork::kRewardedVideoPlacement, {[self](eads::ShowResult result) {
                    if (self) self->HandleShowResult(result);
                  }});
}

void AdsManager::HandleShowResult(eads::ShowResult result) {
  if (result != eads::ShowResult::Finished || !reward) return;
  // Moved out and cleared first, so an action that asks for another video does not have its new
  // request wiped afterwards.
  auto action = std::move(reward);
  reward = nullptr;
  action();
}

void AdsManager::ShowMessage(const std::string& msg) {
  core::World* w = core::World::current();
  auto* platform = w ? w->service<engine::platform::Platform>() : nullptr;
  if (!platform) {
    core::logWarn("notice not shown (no platform): {}", msg);
    return;
  }
  platform->showNotice(msg);
}

}  // namespace velmora::game::ads
