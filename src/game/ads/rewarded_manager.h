#pragma once
// The rewarded-video service: every "watch a video for a reward" offer hands it an action, which
// runs once, on the main thread, only after a network reports the video watched to the end.
// One copy for the whole run of the app.
#include <functional>
#include <memory>
#include <string>

#include "engine/ads/ad_networks.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/run_statics.h"

namespace velmora::game::ads {

class RewardedManager : public engine::core::Component {
  VELMORA_COMPONENT(RewardedManager)

 public:
  std::shared_ptr<engine::ads::FirstRewardedVideoAd> rewardedVideoAd;
  std::string id_first_rewarded;
  std::string video_second_ID;
  std::string appID;
  engine::ads::SecondNetwork* ad = nullptr;
  bool isLoadedRewardedFirst = false;
  bool isLoadedRewardedSecond = false;
  bool isLoadedRewardedThird = false;
  std::function<void()> reward;
  // The third network's game id, the setting shared with FullAdsManager.
  std::string gameIdThird;

  VELMORA_FIELDS(id_first_rewarded, video_second_ID, appID, isLoadedRewardedFirst, isLoadedRewardedSecond,
                 isLoadedRewardedThird)

  // The registered (first) copy; empty before creation or once removed.
  static inline engine::core::Ref<RewardedManager> instance;
  VELMORA_RUN_STATIC(instance, nullptr);

  // Stores the action (an empty one keeps the stored action), shows a video, starts a fresh load.
  void ShowRewardedVideoAds(std::function<void()> rewarded);
  // Starts loading a fresh rewarded video from the first network (and on its failure the second).
  void LoadRewardedVideoAds();
  // Initialises the second network's SDK with appID, test mode off.
  void initSecond();
  // The second network's rewarded-video events; msg is not used.
  void onSecondRewardedEvent(const std::string& eventName, const std::string& msg);
  // Completion on the first or second network: runs and clears the stored action; the id is not used.
  void RewardedHere(int idRewarded);
  // The third network's result: only Finished runs and clears the stored action.
  void HandleShowResult(engine::ads::ShowResult result);

 protected:
  void awake() override;
  void start() override;
  void onDestroy() override;

 private:
  engine::ads::AdNetworks* networks() const;
  void runReward();
};

// Asks for a video whose reward runs reward(owner), unless the owner has gone with its scene by the
// time the video ends. Without the service the offer is logged and ignored.
template <typename T, typename Fn>
void requestVideoFor(T& owner, Fn reward) {
  RewardedManager* ads = RewardedManager::instance.get();
  if (!ads) {
    engine::core::logWarn("no rewarded video service: offer ignored");
    return;
  }
  engine::core::Ref<T> ref(&owner);
  ads->ShowRewardedVideoAds([ref, reward] {
    if (T* o = ref.get()) reward(*o);
  });
}

}  // namespace velmora::game::ads
