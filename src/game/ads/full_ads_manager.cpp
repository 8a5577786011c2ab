/*
 * Loads interstitials along a chain driven by callbacks: the first network's failure starts a load
 * on the second, and the second's failure asks whether the third is ready. The outcomes land in
 * flags. ShowFullAds picks the first or second network by its flag, falls back to the third, and
 * then starts the chain again.
 */
#include "game/ads/full_ads_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/ads/upper.h"

namespace velmora::game::ads {

namespace core = engine::core;
namespace eads = engine::ads;

eads::AdNetworks* FullAdsManager::networks() const { return networksOf(*this); }

void FullAdsManager::awake() { registerFirstCopy(instance, this); }

void FullAdsManager::start() {
  auto* n = networks();
  if (!n) {
    core::logWarn("FullAdsManager: no ad networks; no interstitials this run");
    return;
  }
  n->third().initialize(gameIdThird);
  isLoadedFullAdsFirst = false;
  isLoadedFulladsSecond = false;
  isLoadedFullAdsThird = false;
  // Must come before the load: the first network's failure callback gives up while ad is null,
  // which would end the chain there.
  initSecond();
  LoadFullAds();
}

void FullAdsManager::onDestroy() {
  // The pointer is still null when start found no networks, as no ad was created then.
  if (interstitialAd) interstitialAd->dispose();
}

void FullAdsManager::initSecond() {
  if (auto* sdk = initSecondNetwork(*this, appID)) ad = sdk;
}

void FullAdsManager::LoadFullAds() {
  auto* n = networks();
  if (!n) return;
  // The flags describe the load about to start, so results of the previous one are dropped first.
  isLoadedFullAdsFirst = false;
  isLoadedFulladsSecond = false;
  isLoadedFullAdsThird = false;

  interstitialAd = n->first().createInterstitial(id_first_fullads);
  interstitialAd->tieTo(gameObject());
  core::Ref<FullAdsManager> self = this;
  interstitialAd->setOnLoaded([self] {
    if (!self) return;
    self->isLoadedFullAdsFirst = true;
    core::logInfo("====> Load {} ads completed", eads::kFirstNetworkName);
  });
  interstitialAd->setOnLoadFailed([self](const std::string&) {
    // Without the second network's SDK nothing more is tried.
    if (!self || !self->ad) return;
    core::logInfo("====> Load {} ads error", eads::kFirstNetworkName);
    self->isLoadedFullAdsFirst = false;
    core::logInfo("====> Start Load {} ads", upper(eads::kSecondNetworkName));
    self->ad->loadInterstitial(self->interstitial_second_ID);
    // One more subscription per failure, as the SDK's event works; each repeats the same writes.
    self->ad->addInterstitialEventHandler(self->weakFromThis(),
                                          [self](const std::string& eventName, const std::string& msg) {
                                            if (self) self->onSecondInterstitialEvent(eventName, msg);
                                          });
  });
  interstitialAd->loadAd();
}

void FullAdsManager::onSecondInterstitialEvent(const std::string& eventName, const std::string& /*msg*/) {
  if (eventName == eads::SecondNetwork::kEventAdLoaded) {
    core::logInfo("====> Load {} ads completed", eads::kSecondNetworkName);
    isLoadedFulladsSecond = true;
  } else if (eventName == eads::SecondNetwork::kEventAdFailedToLoad) {
    core::logInfo("====> Load {} ads Error", eads::kSecondNetworkName);
    isLoadedFulladsSecond = false;
    auto* n = networks();
    // The third network gets no load request here; it is just asked whether a video is ready at
    // this moment. Missing networks give false.
    isLoadedFullAdsThird = n && n->third().isReady(eads::ThirdNetwork::kVideoPlacement);
    if (isLoadedFullAdsThird) core::logInfo("====> Load {} ads Completed ", eads::kThirdNetworkName);
  }
}

void FullAdsManager::ShowFullAds() {
  core::logInfo("show full ads");
  auto* n = networks();
  if (!n) return;
  if (isLoadedFullAdsFirst && interstitialAd) {
    interstitialAd->show();
  } else if (isLoadedFulladsSecond && ad) {
    ad->showInterstitial();
  } else {
    // The third network is asked without a look at its flag, so this branch also runs when no load
    // has reported success.
    n->third().show(eads::ThirdNetwork::kVideoPlacement);
  }
  // This clears the flags, so another call before the new load reports goes to the third network.
  LoadFullAds();
}

}  // namespace velmora::game::ads
