/*
 * Builds the three ad components in a world and clears their static references between runs. The
 * network ids travel from the AdNetworks settings into the managers' fields, where start() and the
 * loads it begins read them.
 */
#include "game/ads/ad_services.h"

#include "engine/ads/ad_networks.h"
#include "engine/core/game_object.h"
#include "engine/platform/frame_rate.h"
#include "game/ads/ads_manager.h"
#include "game/ads/full_ads_manager.h"
#include "game/ads/rewarded_manager.h"

namespace velmora::game::ads {

void addAdServices(engine::core::World& world) {
  // Without networks (a bare test world) the services still exist and every request shows nothing.
  engine::ads::AdIds ids;
  if (auto* n = world.service<engine::ads::AdNetworks>()) ids = n->settings().ids;

  // The ids are filled in only after addComponent returns, so awake() must not count on them.
  auto& full = world.createObject("FullAdsManager").addComponent<FullAdsManager>();
  full.id_first_fullads = ids.firstInterstitialPlacement;
  full.interstitial_second_ID = ids.secondInterstitialUnit;
  full.appID = ids.secondAppId;
  full.gameIdThird = ids.thirdGameId;

  auto& rewarded = world.createObject("RewardedManager").addComponent<RewardedManager>();
  rewarded.id_first_rewarded = ids.firstRewardedPlacement;
  rewarded.video_second_ID = ids.secondRewardedUnit;
  rewarded.appID = ids.secondAppId;
  rewarded.gameIdThird = ids.thirdGameId;

  // Its start() reaches the interstitial service through FullAdsManager::instance, so that copy
  // has to be registered by then.
  world.createObject("AdsManager").addComponent<AdsManager>();
}

void resetAdStatics() {
  FullAdsManager::instance = nullptr;
  RewardedManager::instance = nullptr;
  AdsManager::resetInstance();
  engine::platform::setTargetFrameRate(-1);
}

}  // namespace velmora::game::ads
