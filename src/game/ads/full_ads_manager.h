#pragma once
// The interstitial service: shows a full-screen ad from the best loaded network of the chain
// first -> second -> third at every moment the game asks for one, and reloads after each show.
// One copy for the whole run of the app.
#include <memory>
#include <string>

#include "engine/ads/ad_networks.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/run_statics.h"

namespace velmora::game::ads {

class FullAdsManager : public engine::core::Component {
  VELMORA_COMPONENT(FullAdsManager)

 public:
  std::shared_ptr<engine::ads::FirstInterstitialAd> interstitialAd;
  std::string id_first_fullads;
  bool isLoadedFullAdsFirst = false;
  bool isLoadedFulladsSecond = false;
  bool isLoadedFullAdsThird = false;
  std::string interstitial_second_ID;
  std::string appID;
  engine::ads::SecondNetwork* ad = nullptr;
  // The third network's game id, the setting shared with RewardedManager.
  std::string gameIdThird;

  VELMORA_FIELDS(id_first_fullads, isLoadedFullAdsFirst, isLoadedFulladsSecond, isLoadedFullAdsThird,
                 interstitial_second_ID, appID)

  // The registered (first) copy; empty before creation or once removed.
  static inline engine::core::Ref<FullAdsManager> instance;
  VELMORA_RUN_STATIC(instance, nullptr);

  // Shows an interstitial from the best loaded network, then starts a fresh load.
  void ShowFullAds();
  // Starts loading a fresh interstitial from the first network (and on its failure the second).
  void LoadFullAds();
  // Initialises the second network's SDK with appID, test mode off.
  void initSecond();
  // The second network's interstitial events; msg is not used.
  void onSecondInterstitialEvent(const std::string& eventName, const std::string& msg);

 protected:
  void awake() override;
  void start() override;
  void onDestroy() override;

 private:
  engine::ads::AdNetworks* networks() const;
};

}  // namespace velmora::game::ads
